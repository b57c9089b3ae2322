#pragma once
// Writing a document over a file so that nothing the file was is lost: its other names (hard
// links), its mode, its owner, and its content until the new content is complete, even when the
// program is killed in the middle of the save.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace FileSaving {

// Replaces the file's content with bytes; a symbolic link is followed to the file it names.
// A new file, or a file with one name in a folder that takes a temporary file, is replaced at once
// by a complete new file that keeps the old one's mode, owner and group. Where that cannot be (a
// file with several names, a folder that takes no new file, an owner or group the process may
// not give), the file is written in place after its old content has been copied to a backup
// beside it (else in the user's cache folder) and synced, with a note of the save in the cache
// folder; backup and note go once the new content is synced, and the old content is put back if
// writing fails. Throws AppError(FileAccess) when the content cannot be written. `written`, when
// given, is told how many of the bytes are written so far, a piece at a time, on the thread that
// writes.
using BytesWritten = std::function<void(qint64)>;
void replaceContent(const QString& path, const QByteArray& bytes, const BytesWritten& written = {});

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, as a full disk
// makes it fail, instead of ending the program and every unsaved edit with SIGXFSZ: the save is
// then a failed save. Process-wide; called once at the program's start.
void letWritesPastTheSizeLimitFail();

// A save written in place that never finished: the file and the backup of its old content.
struct InterruptedSave {
    QString file;
    QString backup;
};

// The saves a killed run left unfinished whose backups are still there, each given once: their
// notes are removed as they are read. Saves still under way in another run are left alone.
QList<InterruptedSave> takeInterruptedSaves();

} // namespace FileSaving
