#pragma once
// The save dialog with its rule for the file name and the saved format. Both report whether the
// file was written; a cancelled dialog or a failed save is false and changes no name.

#include "conversion/textfiles.h"

class CommandContext;
class QString;
class RichTextBox;
enum class SaveType;

// Saves the document through the save dialog, which offers the document's own file in its
// folder with the filter of its type; the file written becomes the document's and names it in
// the caption.
bool SaveDocumentAs(CommandContext& context);
// Before a plain-text save of the source: asks whether to go on when code page 936 cannot hold
// some of its characters or it shows pictures (each would become "?"). The text is read through
// while the strip fills. False when the user said No.
bool AcceptPlainTextLoss(CommandContext& context, const RichTextBox& source);

// Writes the source's document to the file as its SaveFile does, without holding the window: the
// bytes are made while the strip fills, and the file is written aside, where a disk may take what
// it takes. Editing waits meanwhile, as during every long command, so what is written is what the
// document held when the save began. Throws AppError(FileAccess) when the file is not written.
void WriteDocumentFile(CommandContext& context, RichTextBox& source, const QString& path, SaveType type,
                       LineEnds lineEnds);

// Saves what the scratch box holds (the selection put there by 选择性保存).
bool SaveSelectionAs(CommandContext& context);
