/*
 * The common dialogs as calls on the prompt responder. Every file dialog goes through askForFiles,
 * and the single-file calls keep only the first path. The font dialog opens on a QFont built from
 * the caller's FontChoice, and the colour dialog opens on black when the given colour is not
 * valid.
 */
#include "commondialog.h"

#include "platform/fontnames.h"
#include "platform/prompt.h"

#include <QFont>

namespace {

std::optional<FilesChoice> askForFiles(FileDialogKind kind, const FileDialogRequest& request, bool several)
{
    FileDialogPrompt prompt;
    prompt.kind = kind;
    prompt.title = request.title;
    prompt.filter = request.filter;
    prompt.filterIndex = request.filterIndex;
    prompt.fileName = request.proposedName;
    prompt.folder = request.folder;
    prompt.multiSelect = several;
    const FileDialogAnswer answer = promptResponder().fileDialog(prompt);
    // An accepted dialog that returns no files counts as cancelled, so a FilesChoice never holds
    // an empty list.
    if (!answer.accepted || answer.files.isEmpty())
        return std::nullopt;
    return FilesChoice{answer.files, answer.filterIndex};
}

std::optional<FileChoice> askForFile(FileDialogKind kind, const FileDialogRequest& request)
{
    const std::optional<FilesChoice> files = askForFiles(kind, request, false);
    if (!files)
        return std::nullopt;
    // first() cannot hit an empty list, since askForFiles already returned nothing for one.
    return FileChoice{files->paths.first(), files->filterIndex};
}

} // namespace

std::optional<FileChoice> ChooseFileToOpen(const FileDialogRequest& request)
{
    return askForFile(FileDialogKind::Open, request);
}

std::optional<FileChoice> ChooseFileToSave(const FileDialogRequest& request)
{
    return askForFile(FileDialogKind::Save, request);
}

std::optional<FilesChoice> ChooseFilesToOpen(const FileDialogRequest& request)
{
    return askForFiles(FileDialogKind::Open, request, true);
}

std::optional<FontChoice> ChooseFont(const FontChoice& initial)
{
    QFont offered(initial.name);
    // A size of zero or less leaves QFont's default point size in place.
    if (initial.size > 0)
        offered.setPointSizeF(initial.size);
    offered.setBold(initial.bold);
    offered.setItalic(initial.italic);
    offered.setUnderline(initial.underline);
    offered.setStrikeOut(initial.strikethru);
    const std::optional<QFont> font = promptResponder().fontDialog(offered);
    if (!font)
        return std::nullopt;
    // The family goes through familyToWrite alongside the caller's name, so the result carries the
    // name as the document writes it.
    return FontChoice{familyToWrite(font->family(), initial.name),
                      font->pointSizeF(),
                      font->bold(),
                      font->italic(),
                      font->underline(),
                      font->strikeOut()};
}

std::optional<QColor> ChooseColour(const QColor& initial)
{
    return promptResponder().colorDialog(initial.isValid() ? initial : QColor(Qt::black));
}
