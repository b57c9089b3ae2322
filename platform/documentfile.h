#pragma once
// Reading a file the user names as a document: only regular files, only what a document can hold.

#include <QByteArray>
#include <QString>
#include <functional>

namespace DocumentFile {

// The largest file read. The text layer counts positions in int; a byte gives at most one
// character and a character at most two of Text (a lone CR or LF reads back as CR LF), so a file
// up to half the int range always fits.
inline constexpr qint64 MaxBytes = 0x3FFF'FFFF; // 1 GiB - 1

// The one check every road that opens a file for the document takes first: the path names a
// regular file of at most MaxBytes. It looks at the file without opening it, so a pipe with no
// writer or a device never holds the program. Throws AppError(FileAccess) otherwise.
void check(const QString& path);

// The file's bytes, after check. Throws AppError(FileAccess) for a path that check refuses, for a
// file that cannot be read, and when memory runs out while reading. `progress`, when given, hears
// the share read as the file is read in pieces.
QByteArray read(const QString& path, const std::function<void(double share)>& progress = {});

} // namespace DocumentFile
