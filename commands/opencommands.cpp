#include "commands/opencommands.h"

#include "commands/charsetdeclarations.h"
#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/detecttext.h"
#include "commands/document.h"
#include "commands/filedialogs.h"
#include "commands/filereading.h"
#include "commands/recentfiles.h"
#include "commands/sessionstate.h"
#include "conversion/apperror.h"
#include "conversion/detector.h"
#include "conversion/progress.h"
#include "platform/documentfile.h"
#include "platform/donesound.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QFileInfo>
#include <optional>
#include <utility>

namespace {

const QString OpenFilter
    = QStringLiteral("所有文件(*.*)|*.*|文本文件(*.txt)|*.txt|Richtext文件(*.rtf)|*.rtf|Win书写器文件(*.wri)|*.wri|"
                     "Word文本(*.doc)|*.doc|Html文件(*.htm,*.html)|*.htm;*.html|"
                     "VB文件(*.vbp,*.frm,*.bas,*.cls)|*.vbp;*.frm;*.bas;*.cls|配置文件(*.ini)|*.ini|"
                     "批处理文件(*.bat)|*.bat|备份文件(*.bak)|*.bak|");

constexpr int AllFilesFilter = 1;

// The open dialog offers the filter of the file chosen last, by the last three letters of its name.
int OpenFilterIndex(const QString& previousName)
{
    static const std::pair<const char16_t*, int> ByType[] = {
        // clang-format off
        {u"TXT", 2}, {u"RTF", 3}, {u"WRI", 4}, {u"DOC", 5},  {u"HTM", 6}, {u"TML", 6}, {u"VBP", 7},
        {u"FRM", 7}, {u"BAS", 7}, {u"CLS", 7}, {u"INI", 8}, {u"BAT", 9}, {u"BAK", 10},
        // clang-format on
    };
    const QString type = previousName.right(3).toUpper();
    for (const auto& [letters, index] : ByType)
        if (type == QStringView(letters))
            return index;
    return AllFilesFilter;
}

// Who loads: the open command lays the bands out before the load; a recent-file entry does not.
enum class Opener { OpenCommand, RecentFile };

// Replaces the document with the file by its kind. Throws AppError before anything is replaced
// when the file cannot be read.
void LoadDocumentByType(CommandContext& context, const QString& path, Opener opener)
{
    DocumentFile::check(path);
    Document& document = context.document();
    ProgressStrip& strip = context.bands().progress();
    strip.show();
    strip.setFill(0);
    const QString type = path.right(3).toUpper();
    if (type == u"DOC") {
        // There is no Word here to read the document: its bytes load as text, which the
        // Word-text commands can then recover.
        ReportFailure(ErrorMode::HandleWordOpenError, AppError(Failure::ObjectNotAvailable));
    }
    if (opener == Opener::OpenCommand)
        context.bands().arrangeDocumentArea();
    strip.yield();
    const TextFileFormat format = document.editor().LoadFile(path, strip);
    NoteFileRead(document, format, FileReading::ReplacesDocument);
    DetectTextEncoding(document);
    // A page read from Unicode declares the encoding it is held in now; one in the code page keeps
    // its declaration.
    if (format.encoding != TextEncoding::CodePage936 && (type == u"HTM" || type == u"TML")) {
        if (document.encoding() == EncodingCaption::Big5)
            zbigbs(document, strip);
        else
            zgbbs(document, strip);
    }
}

// Loads the file in place of the document. On a failure the user is told as the file commands
// tell it, the document stays as it was, and the result is false. Either way the strip empties
// once the load is over: a full strip would say work is still under way.
bool ReplaceDocument(CommandContext& context, const QString& path, Opener opener)
{
    Document& document = context.document();
    std::optional<AppError> failure;
    try {
        document.scratch().setText(QString());
        LoadDocumentByType(context, path, opener);
    } catch (const AppError& error) {
        failure = error;
    }
    context.bands().progress().setFill(0);
    if (failure) {
        ReportFailure(ErrorMode::HandleFileError, *failure);
        return false;
    }
    document.markSaved();
    return true;
}

} // namespace

void NewTool(CommandContext& context)
{
    Document& document = context.document();
    if (!PromptSaveChanges(context))
        return;
    document.clearHistory();
    document.editor().setText(QString());
    document.scratch().setText(QString());
    context.bands().paperModes().cancel();
    document.setEncoding(QString());
    document.setFormatNote(QString());
    document.setLineEnds(LineEnds::CrLf);
    document.setFile(NewFileName, NewFileName);
    document.markSaved();
}

void OpenTool(CommandContext& context)
{
    Document& document = context.document();
    if (!PromptSaveChanges(context))
        return;
    context.bands().paperModes().cancel();

    // The dialog offers the file it last had, with the filter of its type. A file the user named
    // in a save dialog is not one to open again: the dialog opens in its folder, the name box
    // empty, with the filter that shows every file. A cancelled dialog ends the command without a
    // word, and the next file dialog offers that filter too.
    DialogMemory& dialogs = context.session().dialogs;
    const QString last = LastDialogFile(context);
    const bool savedAs = !last.isEmpty() && QFileInfo(last).absoluteFilePath() == dialogs.savedAs;
    dialogs.filterIndex = savedAs ? AllFilesFilter : OpenFilterIndex(last);
    const std::optional<FileChoice> chosen
        = AskFileToOpen(context,
                        {.title = QStringLiteral("打开文件"),
                         .filter = OpenFilter,
                         .proposedName = savedAs ? std::optional<QString>(QString()) : std::nullopt});
    if (!chosen)
        return;
    const QString path = chosen->path;
    if (!ReplaceDocument(context, path, Opener::OpenCommand))
        return;
    document.setFile(path, QFileInfo(path).fileName());

    if (const std::optional<QStringList> entries = RecentFilesAfterOpening(context.bands().recentFiles(), path)) {
        WriteRecentFileList(*entries);
        context.bands().showRecentFiles(*entries);
    }
    PlayDoneSound();
    context.bands().arrangeDocumentArea();
}

void RecentFileTool(CommandContext& context, int entry)
{
    const QString path = RecentFilePath(context.bands().recentFiles().value(entry - 1));
    // Checked before anything else: a file that is gone leaves the document as it is.
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("该文件路径改变或已删除，不能打开！"), MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        return;
    }
    if (!PromptSaveChanges(context))
        return;
    context.bands().paperModes().cancel();
    if (!ReplaceDocument(context, path, Opener::RecentFile))
        return;
    Document& document = context.document();
    document.setFile(path, QFileInfo(path).fileName());
    PlayDoneSound();
    context.bands().arrangeDocumentArea();
}
