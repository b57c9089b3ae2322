#pragma once
// Reading a file the user names as a document: only regular files, only what a document can hold.

#include <QByteArray>
#include <QString>

namespace DocumentFile {

// The largest file read. The text layer counts positions in int; a byte gives at most one
// character and a character at most two of Text (a lone CR or LF reads back as CR LF), so a file
// up to half the int range always fits.
inline constexpr qint64 MaxBytes = 0x3FFF'FFFF; // 1 GiB - 1

// The file's bytes. Throws AppError(FileAccess) for a path that is missing, unreadable or no
// regular file (a folder, a pipe, a device), for a file over MaxBytes, which is refused before it
// is read, and when memory runs out while reading.
QByteArray read(const QString& path);

} // namespace DocumentFile
