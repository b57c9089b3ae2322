#include "commands/saving.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/filedialogs.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/filesaving.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QFileInfo>

namespace {

const QString SaveFilter = QStringLiteral("文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|");

enum SaveFilterIndex { PlainTextFilter = 1, RtfFilter = 2, AnyFileFilter = 3 };

bool hasExtension(const QString& name, QStringView extension) { return name.endsWith(extension, Qt::CaseInsensitive); }

// The name a save writes: with the text or RTF filter, the chosen name with that filter's
// extension added, unless it ends with it already (in any case); with any other filter the chosen
// name as it is. Every character typed stays: dots in a name (a date, a version) are part of it.
QString SaveTarget(const QString& chosen, int filterIndex)
{
    if (filterIndex != PlainTextFilter && filterIndex != RtfFilter)
        return chosen;
    const QString extension = filterIndex == PlainTextFilter ? QStringLiteral(".txt") : QStringLiteral(".rtf");
    return hasExtension(chosen, extension) ? chosen : chosen + extension;
}

// The filter of the file's type: RTF for an RTF file, text for a text file, and for any other
// name the filter that keeps it (its document is saved as plain text, as 保存 saves it).
int SaveFilterOf(const QString& path)
{
    if (hasExtension(path, u"rtf"))
        return RtfFilter;
    if (hasExtension(path, u".txt"))
        return PlainTextFilter;
    return AnyFileFilter;
}

enum class Offer { DocumentFile, LastChoice };

// What the save dialog is asked. 另存为 offers the document's own file by its full path, so that
// the dialog opens in the file's folder (新文件.txt in the working folder for a new document), with
// the filter of its type; a selection is offered what the dialogs offer last.
FileQuestion SaveQuestion(const FileIdentity& file, const QString& dialogTitle, Offer offer)
{
    FileQuestion question{.title = dialogTitle, .filter = SaveFilter};
    if (offer == Offer::DocumentFile) {
        const QString path = file.untitled() ? NewFileName : file.path;
        question.proposedName = QFileInfo(path).absoluteFilePath();
        question.filterIndex = SaveFilterOf(path);
    }
    return question;
}

// The save dialog, the naming rule and the write. Only a written file renames the document.
bool SaveTextAs(CommandContext& context, RichTextBox& source, const QString& dialogTitle, Offer offer)
{
    Document& document = context.document();
    const std::optional<FileChoice> chosen = AskFileToSave(context, SaveQuestion(document.file(), dialogTitle, offer));
    if (!chosen)
        return false;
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
    try {
        // Under a new name too, the text keeps the line ends of the document's file.
        WriteDocumentFile(context, source, target, rtf ? SaveType::Rtf : SaveType::Text, document.file().lineEnds);
    } catch (const AppError&) {
        MsgBox(QStringLiteral("文件访问错误!"));
        return false;
    }
    document.setFile(target, QFileInfo(target).fileName());
    // What was saved is the source's: for a selection, the selection.
    document.markSaved(source);
    return true;
}

// The share of the strip that making the bytes fills; writing them fills the rest.
constexpr double MakingShare = 0.9;

} // namespace

void WriteDocumentFile(CommandContext& context, RichTextBox& source, const QString& path, SaveType type,
                       LineEnds lineEnds)
{
    ProgressStrip& strip = context.bands().progress();
    strip.show();
    strip.setFill(0);
    PartOfStrip making(strip, 0, MakingShare);
    QByteArray bytes = source.savedBytes(type, lineEnds, making);
    strip.setFill(strip.width() * MakingShare);
    runAside([&] { FileSaving::replaceContent(path, bytes); });
    strip.setFill(strip.width());
    // Hundreds of megabytes of RTF are given back aside.
    const qint64 size = bytes.capacity();
    letGoAside(std::move(bytes), size);
}

bool AcceptPlainTextLoss(const QString& text)
{
    const qsizetype lost
        = runAsideIfCostly(text.size(), WorkRate::Scan, [&text] { return Cp936::unencodableCount(text); });
    return lost == 0
        || MsgBox(QStringLiteral("文档中有%1个字符不能以GBK编码保存为文本文件，保存后将变为“?”。\r\n"
                                 "仍要保存吗？（要保留这些字符，请保存为RTF文档）")
                      .arg(lost),
                  MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation, QStringLiteral("提示"))
        == MsgBoxResult::Yes;
}

bool SaveDocumentAs(CommandContext& context)
{
    return SaveTextAs(context, context.document().editor(), QStringLiteral("保存文件"), Offer::DocumentFile);
}

bool SaveSelectionAs(CommandContext& context)
{
    return SaveTextAs(context, context.document().scratch(), QStringLiteral("选择性保存文件"), Offer::LastChoice);
}
