#include "filesaving.h"

#include "conversion/apperror.h"
#include "filedescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileSaving {

namespace {

[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw AppError(Failure::FileAccess, path + QStringLiteral(": ") + why);
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Writes bytes over the content of an open file, from its start, cuts it to their length and
// waits until they are on the disk.
bool overwrite(int fd, QByteArrayView bytes)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0
           && ::fsync(fd) == 0;
}

// The whole content of one open file over that of another, on the disk when it returns true.
bool copyContent(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(1 << 20);
    off_t copied = 0;
    for (;;) {
        const ssize_t n = readRetrying(from, buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!writeAll(to, QByteArrayView(buffer.data(), n)))
            return false;
        copied += n;
    }
    return ::ftruncate(to, copied) == 0 && ::fsync(to) == 0;
}

// A new or removed name lasts only once its folder is on the disk too.
void syncFolder(const QString& folder)
{
    const FileDescriptor fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        (void)::fsync(fd.get());
}

// The user's own folder for what a save keeps aside (backups where the file's folder takes none,
// the notes of saves under way); empty where the user has no cache folder.
QString cacheFolder(const QString& name)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/mozhou/") + name;
}

// The same, made where it is not there yet; empty when it cannot be made.
QString madeCacheFolder(const QString& name)
{
    const QString folder = cacheFolder(name);
    return !folder.isEmpty() && QDir().mkpath(folder) ? folder : QString();
}

const QString NotesFolder = QStringLiteral("saves");
const QString BackupsFolder = QStringLiteral("backups");
// Held shared while a note is being made and exclusive while the notes are read, so that a note
// found unlocked and incomplete is one whose save was killed before it touched its file.
const QString NotesLock = QStringLiteral(".lock");

// The new file takes the old one's owner and group, then its mode; false when the process may not
// give them. Set after the content is written: a change of owner, and a write by a process other
// than root, clear the set-user-ID and set-group-ID bits.
bool keepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    (void)::fchmod(fd, old.st_mode & 07777);
    return true;
}

// A complete new file renamed over the old one; false when it cannot be made beside it (a folder
// that takes no new file, a name with no room for a temporary one) or cannot keep the old one's
// owner, the old file left as it was.
bool replaceAtOnce(const QString& path, const QByteArray& bytes, const struct stat* old, QString& why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (old && !keepOwnerAndMode(file.handle(), *old)) {
        why = systemError();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    return true;
}

// The name of the n-th backup of a file, short enough for any file system.
QString backupName(QString fileName, int n)
{
    const QString suffix = QStringLiteral(".墨舟备份") + (n > 1 ? QString::number(n) : QString());
    while (!fileName.isEmpty() && encoded(fileName + suffix).size() > 255)
        fileName.chop(1);
    return fileName + suffix;
}

constexpr int MostBackupsOfAName = 100;

// The note that a save in place is under way: which file, and where its old content is kept.
// Held locked while the save runs, so that a start of the program in the meantime leaves it alone.
class SaveNote {
public:
    SaveNote() = default;
    ~SaveNote()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SaveNote(const SaveNote&) = delete;
    SaveNote& operator=(const SaveNote&) = delete;

    // Written and synced before the backup takes its name; again for another name.
    bool record(const QString& file, const QString& backup)
    {
        if (fd_ < 0 && !create())
            return false;
        const QByteArray content = encoded(file) + '\0' + encoded(backup) + '\0';
        return ::lseek(fd_, 0, SEEK_SET) == 0 && ::ftruncate(fd_, 0) == 0 && writeAll(fd_, content)
               && ::fsync(fd_) == 0;
    }
    void remove()
    {
        if (fd_ >= 0)
            ::unlink(path_.constData());
    }

private:
    bool create()
    {
        const QString folder = madeCacheFolder(NotesFolder);
        if (folder.isEmpty())
            return false;
        const FileDescriptor making(
            ::open(encoded(folder + u'/' + NotesLock).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
        if (making.get() < 0 || ::flock(making.get(), LOCK_SH) != 0)
            return false;
        path_ = encoded(folder) + "/save-XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0) {
            syncFolder(folder);
            return true;
        }
        remove();
        return false;
    }

    int fd_ = -1;
    QByteArray path_;
};

// A synced copy of the open file's content under a free backup name in folder, which the note
// names first. The copy is made without a name and named once complete, so that a kill on the
// way leaves neither a half backup nor one the note does not name; where the file system makes no
// unnamed files, it is written under its name and named in the note once complete.
std::optional<QString> backUpInto(const QString& folder, const QString& file, int source, SaveNote& note)
{
    const QString fileName = QFileInfo(file).fileName();
    const FileDescriptor unnamed(::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (unnamed.get() >= 0) {
        if (!copyContent(source, unnamed.get()))
            return std::nullopt;
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed.get());
        for (int n = 1; n <= MostBackupsOfAName; ++n) {
            const QString path = folder + u'/' + backupName(fileName, n);
            struct stat taken {};
            if (::lstat(encoded(path).constData(), &taken) == 0)
                continue;
            if (!note.record(file, path))
                return std::nullopt;
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(path).constData(), AT_SYMLINK_FOLLOW) == 0) {
                syncFolder(folder);
                return path;
            }
            if (errno != EEXIST)
                break;
        }
        return std::nullopt;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return std::nullopt;
    for (int n = 1; n <= MostBackupsOfAName; ++n) {
        const QString path = folder + u'/' + backupName(fileName, n);
        const FileDescriptor named(::open(encoded(path).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
        if (named.get() < 0 && errno == EEXIST)
            continue;
        if (named.get() < 0)
            return std::nullopt;
        if (copyContent(source, named.get()) && note.record(file, path)) {
            syncFolder(folder);
            return path;
        }
        ::unlink(encoded(path).constData());
        return std::nullopt;
    }
    return std::nullopt;
}

// A backup of the old content beside the file, else in the cache folder.
std::optional<QString> backUp(const QString& path, int fd, SaveNote& note)
{
    if (std::optional<QString> backup = backUpInto(QFileInfo(path).absolutePath(), path, fd, note))
        return backup;
    const QString cache = madeCacheFolder(BackupsFolder);
    return cache.isEmpty() ? std::nullopt : backUpInto(cache, path, fd, note);
}

void replaceInPlace(const QString& path, const QByteArray& bytes, const struct stat& old)
{
    const FileDescriptor file(::open(encoded(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    const int fd = file.get();
    if (fd < 0)
        fail(path, systemError());
    SaveNote note;
    const std::optional<QString> backup = backUp(path, fd, note);
    if (!backup) {
        note.remove();
        fail(path, QStringLiteral("no room for a copy of the old content and a note of it"));
    }
    const bool written = overwrite(fd, bytes);
    (void)::fchmod(fd, old.st_mode & 07777);
    if (written) {
        ::unlink(encoded(*backup).constData());
        note.remove();
        return;
    }
    const QString why = systemError();
    const FileDescriptor copy(::open(encoded(*backup).constData(), O_RDONLY | O_CLOEXEC));
    if (copy.get() >= 0 && copyContent(copy.get(), fd)) {
        (void)::fchmod(fd, old.st_mode & 07777);
        ::unlink(encoded(*backup).constData());
        note.remove();
        fail(path, why);
    }
    // The old content could not be put back: its backup and the note that names it stay.
    fail(path, why + QStringLiteral("; old content kept in ") + *backup);
}

// A note's file and backup; nothing for a note that is not one.
std::optional<InterruptedSave> readNote(int fd)
{
    char buffer[16 * 1024];
    QByteArray content;
    for (ssize_t n; (n = readRetrying(fd, buffer, sizeof buffer)) > 0 && content.size() < 64 * 1024;)
        content.append(buffer, n);
    const QList<QByteArray> parts = content.split('\0');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || !parts[2].isEmpty())
        return std::nullopt;
    return InterruptedSave{QFile::decodeName(parts[0]), QFile::decodeName(parts[1])};
}

} // namespace

void replaceContent(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    struct stat old {};
    if (::stat(encoded(target).constData(), &old) != 0) {
        if (errno != ENOENT)
            fail(path, systemError());
        QString why;
        if (!replaceAtOnce(target, bytes, nullptr, why))
            fail(path, why);
        return;
    }
    if (!S_ISREG(old.st_mode))
        fail(path, QStringLiteral("not a regular file"));
    QString why;
    if (old.st_nlink > 1 || !replaceAtOnce(target, bytes, &old, why))
        replaceInPlace(target, bytes, old);
}

QList<InterruptedSave> takeInterruptedSaves()
{
    QList<InterruptedSave> interrupted;
    const QString folder = cacheFolder(NotesFolder);
    if (folder.isEmpty())
        return interrupted;
    const FileDescriptor reading(::open(encoded(folder + u'/' + NotesLock).constData(), O_RDONLY | O_CLOEXEC));
    // No notes yet, or one is being made: they are read at the next start.
    if (reading.get() < 0 || ::flock(reading.get(), LOCK_EX | LOCK_NB) != 0)
        return interrupted;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("save-*")}, QDir::Files | QDir::System, QDir::Name)) {
        const QByteArray path = encoded(folder + u'/' + name);
        const FileDescriptor note(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (note.get() < 0 || ::fstat(note.get(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::flock(note.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save under way
        // A note that is not whole is from a save killed before it touched its file.
        const std::optional<InterruptedSave> save = readNote(note.get());
        if (save && QFileInfo(save->backup).isFile())
            interrupted << *save;
        ::unlink(path.constData());
    }
    return interrupted;
}

} // namespace FileSaving
