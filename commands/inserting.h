#pragma once
// Moving whole files into the document at the caret: text files by their first bytes, pictures,
// and files dropped on the document in batch-drop mode.

#include <QStringList>

class CommandContext;

// Inserts the file at the caret: a plain file in the encoding its bytes show, RTF as its text; the
// 格式 pane says which. A Word document is refused with a message. Throws AppError(FileAccess)
// when the file cannot be read.
void InsertFile(CommandContext& context, const QString& path);
// The picture dialog, then the chosen picture at the caret. Cancelled, unreadable or not a
// picture: nothing is inserted.
void InsertPicture(CommandContext& context);
// Files dropped on the document: pictures and, into a non-empty document, files are inserted;
// a file dropped on an empty document becomes the document. Any failure says "拖放无效!".
void DropFilesIntoDocument(CommandContext& context, const QStringList& files);
