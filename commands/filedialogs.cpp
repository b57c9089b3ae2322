#include "commands/filedialogs.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/sessionstate.h"

#include <QFileInfo>

namespace {

FileDialogRequest requestFor(const CommandContext& context, const FileQuestion& question)
{
    const QString proposed = question.proposedName.value_or(OfferedFileName(context));
    const QString lastFile = LastDialogFile(context);
    return {.title = question.title,
            .filter = question.filter,
            .filterIndex = question.filterIndex.value_or(context.session().dialogs.filterIndex),
            .proposedName = proposed,
            .folder = proposed.isEmpty() && !lastFile.isEmpty() ? QFileInfo(lastFile).absolutePath() : QString()};
}

template <class Choice>
std::optional<Choice> remembered(CommandContext& context, std::optional<Choice> choice)
{
    if (choice)
        context.session().dialogs.filterIndex = choice->filterIndex;
    return choice;
}

} // namespace

QString OfferedFileName(const CommandContext& context)
{
    const FileIdentity& file = context.document().file();
    return file.untitled() ? QString() : file.path;
}

QString LastDialogFile(const CommandContext& context)
{
    const FileIdentity& file = context.document().file();
    return file.untitled() ? context.session().dialogs.lastFile : file.path;
}

std::optional<FileChoice> AskFileToOpen(CommandContext& context, const FileQuestion& question)
{
    return remembered(context, ChooseFileToOpen(requestFor(context, question)));
}

std::optional<FileChoice> AskFileToSave(CommandContext& context, const FileQuestion& question)
{
    return remembered(context, ChooseFileToSave(requestFor(context, question)));
}

std::optional<FilesChoice> AskFilesToOpen(CommandContext& context, const FileQuestion& question)
{
    return remembered(context, ChooseFilesToOpen(requestFor(context, question)));
}
