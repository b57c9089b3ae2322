#pragma once
// Reading a file the user names as a document: only regular files, only what a document can hold.

#include <QByteArray>
#include <QByteArrayView>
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

// What opening a plain text file of these bytes takes of the memory at its peak, beyond what the
// program held before: so much for each byte and each paragraph, and for the bytes of a
// paragraph too long to be held as one block, rounded up from measured opens.
qint64 documentCost(QByteArrayView bytes);

// The memory the program may still take: the least of what its address-space limit, the
// machine's available memory and swap, and its control group leave it.
qint64 memoryLeft();

// Refuses (AppError(FileAccess)) a plain text file whose open would not fit in the memory left
// before it was read: running out half-way ends the program inside the text layer, which never
// reports it.
void checkFits(const QString& path, QByteArrayView bytes, qint64 left);

} // namespace DocumentFile
