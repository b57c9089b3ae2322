#include "commands/filecommands.h"

#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "commands/inserting.h"
#include "commands/saving.h"
#include "conversion/apperror.h"
#include "platform/commondialog.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QFileInfo>

namespace {
const QString TextFilter = QStringLiteral("文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|");
}

void BatchImportTool(CommandContext& context)
{
    context.addFilesToList();
    context.document().setEncoding(QString());
    context.showBand(ViewBand::FileList, true);
    context.arrangeDocumentArea();
}

void BatchDropTool(CommandContext& context)
{
    context.document().setEncoding(QString());
    context.startBatchDrop();
}

void SaveTool(CommandContext& context)
{
    Document& document = context.document();
    document.setEncoding(QString());
    if (document.file().untitled()) {
        // An untitled document goes through the save dialog, as 另存为 shows it. When no file is
        // written, it stays untitled and changed.
        if (!SaveDocumentAs(context))
            return;
        document.setChangeCount(0);
        return;
    }
    const QString target = document.file().path;
    const bool rtf = target.right(3).compare(u"RTF", Qt::CaseInsensitive) == 0;
    if (!rtf && !AcceptPlainTextLoss(document.editor().Text()))
        return;
    try {
        WriteDocumentFile(context, document.editor(), target, rtf ? SaveType::Rtf : SaveType::Text, document.file().lineEnds);
    } catch (const AppError&) {
        MsgBox(QStringLiteral("文件访问错误!"));
        return;
    }
    document.markSaved();
    document.recordChange();
    document.setFile(target, QFileInfo(target).fileName());
    document.setChangeCount(0);
}

void SaveAsTool(CommandContext& context)
{
    Document& document = context.document();
    document.setEncoding(QString());
    SaveDocumentAs(context);
    document.setChangeCount(0);
    document.recordChange();
}

void SaveSelectionTool(CommandContext& context)
{
    Document& document = context.document();
    document.setEncoding(QString());
    RichTextBox& scratch = document.scratch();
    scratch.setText(QString());
    scratch.setText(document.editor().SelText());
    if (scratch.TextLength() == 0) {
        MsgBox(QStringLiteral("请先刷黑要保存的内容再保存!"));
        return;
    }
    SaveSelectionAs(context);
    document.setChangeCount(0);
    scratch.setText(QString());
}

void ExitTool(CommandContext& context) { context.closeWindow(); }

void InsertTextTool(CommandContext& context)
{
    context.document().setEncoding(QString());
    CommonDialog& dialog = context.commonDialog();
    // The file inserted is not the document's: the save target stays as it was.
    const KeepDialogFileName saveTarget(dialog);
    dialog.Filter = TextFilter;
    dialog.DialogTitle = QStringLiteral("插入文本文件");
    try {
        dialog.ShowOpen();
        InsertFile(context, dialog.FileName);
    } catch (const AppError& error) {
        ReportFailure(ErrorMode::HandleFileError, error);
    }
}

void InsertPictureTool(CommandContext& context)
{
    context.document().setEncoding(QString());
    InsertPicture(context);
}
