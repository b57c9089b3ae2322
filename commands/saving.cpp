#include "commands/saving.h"

#include "commands/asidework.h"
#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/filedialogs.h"
#include "commands/sessionstate.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/filesaving.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <atomic>
#include <utility>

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
    if (!rtf && !AcceptPlainTextLoss(context, source))
        return false;
    try {
        // Under a new name too, the text keeps the line ends of the document's file.
        WriteDocumentFile(context, source, target, rtf ? SaveType::Rtf : SaveType::Text, document.file().lineEnds);
    } catch (const AppError&) {
        MsgBox(QStringLiteral("文件访问错误!"));
        return false;
    }
    document.setFile(target, QFileInfo(target).fileName());
    context.session().dialogs.savedAs = QFileInfo(target).absoluteFilePath();
    // What was saved is the source's: for a selection, the selection.
    document.markSaved(source);
    return true;
}

// The share of the strip that making the bytes fills; writing them fills the rest.
constexpr double MakingShare = 0.9;

// How long a walk through the document goes before the window goes on for a moment.
constexpr int SliceMilliseconds = 30;

// The pictures the document shows: object characters in a picture's format. The paragraphs are
// walked only when a picture's format is registered, a slice at a time while the window goes on.
int pictureCount(const QTextDocument& document)
{
    const QList<QTextFormat> formats = document.allFormats();
    if (std::none_of(formats.begin(), formats.end(), [](const QTextFormat& format) { return format.isImageFormat(); }))
        return 0;
    int pictures = 0;
    QElapsedTimer slice;
    slice.start();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures += it.fragment().length();
        if (slice.hasExpired(SliceMilliseconds)) {
            letWindowGoOn();
            slice.restart();
        }
    }
    return pictures;
}

// The characters of a text that code page 936 lacks, and its object characters, counted a piece at
// a time while the strip fills; a piece never ends between the halves of a surrogate pair.
std::pair<qsizetype, qsizetype> plainTextLosses(const QString& text, ProgressStrip& strip)
{
    constexpr qsizetype Piece = 1 << 20;
    strip.show();
    strip.setFill(0);
    qsizetype unencodable = 0;
    qsizetype objects = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + Piece);
        if (end < text.size() && text[end - 1].isHighSurrogate())
            ++end;
        const QStringView piece = QStringView(text).sliced(at, end - at);
        unencodable += Cp936::unencodableCount(piece);
        objects += piece.count(QChar::ObjectReplacementCharacter);
        at = end;
        strip.setFill(strip.width() * double(at) / double(text.size()));
    }
    return {unencodable, objects};
}

// What a plain save asks before it writes "?" for the characters code page 936 lacks and for the
// pictures, which a text file cannot hold.
QString plainTextLossQuestion(qsizetype characters, int pictures)
{
    QStringList lines;
    if (characters > 0)
        lines << QStringLiteral("文档中有%1个字符不能以GBK编码保存为文本文件，保存后将变为“?”。").arg(characters);
    if (pictures > 0)
        lines << QStringLiteral("文档中有%1张图片不能保存在文本文件中，保存后每张图片将变为一个“?”。").arg(pictures);
    const QString kept = pictures == 0 ? QStringLiteral("这些字符")
        : characters == 0              ? QStringLiteral("这些图片")
                                       : QStringLiteral("这些字符和图片");
    lines << QStringLiteral("仍要保存吗？（要保留%1，请保存为RTF文档）").arg(kept);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

void WriteDocumentFile(CommandContext& context, RichTextBox& source, const QString& path, SaveType type,
                       LineEnds lineEnds)
{
    ProgressStrip& strip = context.bands().progress();
    strip.show();
    strip.setFill(0);
    PartOfStrip making(strip, 0, MakingShare);
    QByteArray bytes = source.savedBytes(type, lineEnds, making);
    PartOfStrip writing(strip, MakingShare, 1);
    const double fillPerByte = writing.width() / double(std::max<qsizetype>(bytes.size(), 1));
    std::atomic<qint64> written = 0;
    writing.setFill(0);
    runAside([&] { FileSaving::replaceContent(path, bytes, [&](qint64 done) { written = done; }); },
             [&] { writing.setFill(double(written) * fillPerByte); });
    writing.setFill(writing.width());
    // Hundreds of megabytes of RTF are given back aside.
    const qint64 size = bytes.capacity();
    letGoAside(std::move(bytes), size);
}

bool AcceptPlainTextLoss(CommandContext& context, const RichTextBox& source)
{
    const QString text = source.Text();
    const auto [unencodable, objects] = RunEngine(
        text.size(), context.bands().progress(), [&text](ProgressStrip& strip) { return plainTextLosses(text, strip); },
        WorkRate::Scan);
    const int pictures = objects == 0 ? 0 : pictureCount(*source.document());
    const qsizetype characters = unencodable - pictures;
    return unencodable == 0
        || MsgBox(plainTextLossQuestion(characters, pictures), MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation,
                  QStringLiteral("提示"))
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
