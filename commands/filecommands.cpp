#include "commands/filecommands.h"

#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "commands/filedialogs.h"
#include "commands/inserting.h"
#include "commands/saving.h"
#include "conversion/apperror.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QFileInfo>

namespace {
const QString TextFilter = QStringLiteral("文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|");
}

void BatchImportTool(CommandContext& context)
{
    context.bands().addFilesToList();
    context.document().setEncoding(QString());
    context.bands().showBand(ViewBand::FileList, true);
    context.bands().arrangeDocumentArea();
}

void BatchDropTool(CommandContext& context) { context.bands().startBatchDrop(); }

void SaveTool(CommandContext& context)
{
    Document& document = context.document();
    if (document.file().untitled()) {
        // An untitled document goes through the save dialog, as 另存为 shows it. When no file is
        // written, it stays untitled and changed.
        SaveDocumentAs(context);
        return;
    }
    const QString target = document.file().path;
    const bool rtf = target.right(3).compare(u"RTF", Qt::CaseInsensitive) == 0;
    if (!rtf && !AcceptPlainTextLoss(context, document.editor()))
        return;
    try {
        WriteDocumentFile(context, document.editor(), target, rtf ? SaveType::Rtf : SaveType::Text,
                          document.file().lineEnds);
    } catch (const AppError&) {
        MsgBox(QStringLiteral("文件访问错误!"));
        return;
    }
    document.markSaved();
    document.setFile(target, QFileInfo(target).fileName());
}

void SaveAsTool(CommandContext& context) { SaveDocumentAs(context); }

void SaveSelectionTool(CommandContext& context)
{
    Document& document = context.document();
    RichTextBox& scratch = document.scratch();
    scratch.setText(QString());
    scratch.setText(document.editor().SelText());
    if (scratch.TextLength() == 0) {
        MsgBox(QStringLiteral("请先刷黑要保存的内容再保存!"));
        return;
    }
    SaveSelectionAs(context);
    scratch.setText(QString());
}

void ExitTool(CommandContext& context) { context.bands().closeWindow(); }

void InsertTextTool(CommandContext& context)
{
    const std::optional<FileChoice> chosen
        = AskFileToOpen(context, {.title = QStringLiteral("插入文本文件"), .filter = TextFilter});
    if (!chosen)
        return;
    try {
        InsertFile(context, chosen->path);
    } catch (const AppError& error) {
        ReportFailure(ErrorMode::HandleFileError, error);
    }
}

void InsertPictureTool(CommandContext& context) { InsertPicture(context); }
