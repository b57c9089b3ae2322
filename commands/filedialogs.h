#pragma once
// The file dialogs as the commands show them. Each opens on the document's own file, or, while the
// document has none, in the folder of the last file it had with an empty name box; a dialog whose
// filter the caller does not choose shows the filter last left chosen, and every choice leaves its
// filter for the next.

#include "platform/commondialog.h"

#include <optional>

class CommandContext;

// The file the dialogs offer for the document: its own; none while it has none.
QString OfferedFileName(const CommandContext& context);
// The file the dialogs last had in hand: the document's own, or the last one it had.
QString LastDialogFile(const CommandContext& context);

struct FileQuestion {
    QString title;
    QString filter;
    std::optional<int> filterIndex = std::nullopt; // none: the filter last left chosen
    std::optional<QString> proposedName = std::nullopt; // none: the document's file
};

std::optional<FileChoice> AskFileToOpen(CommandContext& context, const FileQuestion& question);
std::optional<FileChoice> AskFileToSave(CommandContext& context, const FileQuestion& question);
std::optional<FilesChoice> AskFilesToOpen(CommandContext& context, const FileQuestion& question);
