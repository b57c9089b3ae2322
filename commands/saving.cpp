#include "commands/saving.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/filedialogs.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QFileInfo>

namespace {

const QString SaveFilter = QStringLiteral("文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|");

enum SaveFilterIndex { PlainTextFilter = 1, RtfFilter = 2 };

// The name a save writes: with the text or RTF filter, the chosen name up to the first dot of its
// file name, then .txt or .rtf; with any other filter the chosen name as it is.
QString SaveTarget(const QString& chosen, int filterIndex)
{
    if (filterIndex != PlainTextFilter && filterIndex != RtfFilter)
        return chosen;
    const qsizetype nameStart = chosen.lastIndexOf(u'/') + 1;
    const qsizetype dot = chosen.indexOf(u'.', nameStart);
    const QString base = dot >= 0 ? chosen.left(dot) : chosen;
    return base + (filterIndex == PlainTextFilter ? QStringLiteral(".txt") : QStringLiteral(".rtf"));
}

// The save dialog, the naming rule and the write. Only a written file renames the document.
bool SaveTextAs(CommandContext& context, RichTextBox& source, const QString& dialogTitle,
                const std::optional<QString>& proposedName = std::nullopt)
{
    const std::optional<FileChoice> chosen =
        AskFileToSave(context, {.title = dialogTitle, .filter = SaveFilter, .proposedName = proposedName});
    if (!chosen)
        return false;
    const QString title = QFileInfo(chosen->path).fileName();
    const QString target = SaveTarget(chosen->path, chosen->filterIndex);
    // The dialog asked about the name the user chose, not about the one written instead.
    if (target != chosen->path && QFileInfo::exists(target)
        && MsgBox(QStringLiteral("文件 %1 已存在，要替换它吗？").arg(QFileInfo(target).fileName()),
                  MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("提示"))
            != MsgBoxResult::Yes)
        return false;
    const bool rtf = chosen->filterIndex == RtfFilter;
    if (!rtf && !AcceptPlainTextLoss(source.Text()))
        return false;
    Document& document = context.document();
    try {
        // Under a new name too, the text keeps the line ends of the document's file.
        source.SaveFile(target, rtf ? SaveType::Rtf : SaveType::Text, document.file().lineEnds);
    } catch (const AppError&) {
        MsgBox(QStringLiteral("文件访问错误!"));
        return false;
    }
    document.setFile(target, title);
    // What was saved is the source's text: for a selection, the selection.
    document.markSaved(source.Text());
    return true;
}

} // namespace

bool AcceptPlainTextLoss(const QString& text)
{
    const qsizetype lost = Cp936::unencodableCount(text);
    return lost == 0
        || MsgBox(QStringLiteral("文档中有%1个字符不能以GBK编码保存为文本文件，保存后将变为“?”。\r\n"
                                 "仍要保存吗？（要保留这些字符，请保存为RTF文档）")
                      .arg(lost),
                  MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("提示"))
               == MsgBoxResult::Yes;
}

bool SaveDocumentAs(CommandContext& context, const std::optional<QString>& proposedName)
{
    return SaveTextAs(context, context.document().editor(), QStringLiteral("保存文件"), proposedName);
}

bool SaveSelectionAs(CommandContext& context)
{
    return SaveTextAs(context, context.document().scratch(), QStringLiteral("选择性保存文件"));
}
