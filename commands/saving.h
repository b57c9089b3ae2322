#pragma once
// The save dialog with its rule for the file name and the saved format. Both report whether the
// file was written; a cancelled dialog or a failed save is false and changes no name.

#include <QString>
#include <optional>

class CommandContext;

// Saves the document; the file it was written to becomes the document's. The dialog offers the
// document's file unless given another name.
bool SaveDocumentAs(CommandContext& context, const std::optional<QString>& proposedName = std::nullopt);
// Before a plain-text save: asks whether to go on when code page 936 cannot hold some of the
// text's characters (they would become "?"). False when the user said No.
bool AcceptPlainTextLoss(const QString& text);

// Saves what the scratch box holds (the selection put there by 选择性保存).
bool SaveSelectionAs(CommandContext& context);
