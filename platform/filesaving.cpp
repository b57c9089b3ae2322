#include "filesaving.h"

#include "conversion/apperror.h"
#include "filedescriptor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace FileSaving {

namespace {

// Not in linux/magic.h.
constexpr unsigned ConfigFsMagic = 0x62656570;
constexpr unsigned FuseControlMagic = 0x65735543;

[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw AppError(Failure::FileAccess, path + QStringLiteral(": ") + why);
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Hundreds of megabytes take a second to write: a piece at a time, each one told.
constexpr qsizetype WrittenPiece = 4 << 20;

bool writeAll(int fd, QByteArrayView bytes, const BytesWritten& written = {})
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(std::min(bytes.size() - done, WrittenPiece)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
        if (written)
            written(done);
    }
    return true;
}

// Writes bytes over the content of an open file, from its start, cuts it to their length and
// waits until they are on the disk.
bool overwrite(int fd, QByteArrayView bytes, const BytesWritten& written)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes, written) && ::ftruncate(fd, off_t(bytes.size())) == 0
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

// An open folder: the names a save makes, opens and removes are taken in it, so that a folder
// renamed or replaced by a link on the way leads no step of the save elsewhere.
struct Folder {
    QString path;
    FileDescriptor fd;
};

// The folder at path; with O_NOFOLLOW among the flags, not when its last name is a link.
std::optional<Folder> openFolder(const QString& path, int flags = 0)
{
    FileDescriptor fd(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags));
    if (fd.get() < 0)
        return std::nullopt;
    return Folder{path, std::move(fd)};
}

// The user's own folder for what a save keeps aside (backups where the file's folder takes none,
// the notes of saves under way); empty where the user has no cache folder.
QString cacheFolder(const QString& name)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/mozhou/") + name;
}

constexpr int MostAsides = 100;

// Anything under a name the saves keep for themselves that is not what they make there (a link, a
// pipe, a folder, another user's file) is renamed out of the way to a free aside- name, never read,
// followed or removed, and said on the standard error. False when it is still in the way.
bool setAside(const Folder& folder, const QString& name, const char* why)
{
    const int at = folder.fd.get();
    const QByteArray entry = encoded(name);
    QString aside;
    bool moved = false;
    for (int n = 1; n <= MostAsides && !moved; ++n) {
        aside = QStringLiteral("aside-") + name + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray asideEntry = encoded(aside);
        moved = ::renameat2(at, entry.constData(), at, asideEntry.constData(), RENAME_NOREPLACE) == 0;
        // A file system that cannot rename without replacing: a name found free is taken.
        if (!moved && errno == EINVAL) {
            struct stat taken {};
            if (::fstatat(at, asideEntry.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
                continue;
            moved = ::renameat(at, entry.constData(), at, asideEntry.constData()) == 0;
        }
        if (!moved && errno == ENOENT)
            return true; // gone meanwhile
        if (!moved && errno != EEXIST)
            break;
    }
    qWarning().noquote() << QStringLiteral("墨舟：保存记录 %1/%2 %3，%4")
                                .arg(folder.path, name, QString::fromUtf8(why),
                                     moved ? QStringLiteral("已改名为 ") + aside : QStringLiteral("未能改名"));
    return moved;
}

// The folder of that name in the user's cache folder, made where it is not there yet, and open;
// what takes its name and is no folder is set aside. Nothing when it cannot be made.
std::optional<Folder> madeCacheFolder(const QString& name)
{
    const QString path = cacheFolder(name);
    const QString above = QFileInfo(path).path();
    const std::optional<Folder> parent = !path.isEmpty() && QDir().mkpath(above) ? openFolder(above) : std::nullopt;
    if (!parent)
        return std::nullopt;
    const QByteArray entry = encoded(name);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::mkdirat(parent->fd.get(), entry.constData(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
        FileDescriptor fd(
            ::openat(parent->fd.get(), entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() >= 0)
            return Folder{path, std::move(fd)};
        if ((errno != ENOTDIR && errno != ELOOP) || !setAside(*parent, name, "不是文件夹"))
            return std::nullopt;
    }
    return std::nullopt;
}

const QString NotesFolder = QStringLiteral("saves");
const QString BackupsFolder = QStringLiteral("backups");
// Held shared while a note is being made and exclusive while the notes are read, so that a note
// found unlocked and incomplete is one whose save was killed before it touched its file.
const QString NotesLock = QStringLiteral(".lock");
constexpr qint64 MostNoteBytes = 64 * 1024;

using namespace std::chrono_literals;
// How long a save waits for another holder of a lock: a start reading the notes, or another
// copy of the program saving the same file in place.
constexpr std::chrono::milliseconds NotesLockPatience = 2s;
constexpr std::chrono::milliseconds OtherSavePatience = 3s;

// flock that waits for another holder no longer than patience; false when the lock is not had.
bool lockWithin(int fd, int operation, std::chrono::milliseconds patience)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

bool isOwnRegularFile(const struct stat& status) { return S_ISREG(status.st_mode) && status.st_uid == ::geteuid(); }

// The lock of the notes folder: a regular file of the user's own, opened without following a
// link and without waiting for a writer of a pipe. Anything else under its name (a link, a pipe,
// a device, a folder, another user's file) is put out of the way and the lock made anew; not
// valid when it cannot be.
FileDescriptor openNotesLock(const Folder& notes)
{
    const QByteArray entry = encoded(NotesLock);
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat status {};
        const bool there = ::fstatat(notes.fd.get(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (!there || isOwnRegularFile(status)) {
            // Looked at again once open: the name may have been given to something else since.
            FileDescriptor lock(::openat(notes.fd.get(), entry.constData(),
                                         O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
            if (lock.get() >= 0 && ::fstat(lock.get(), &status) == 0 && isOwnRegularFile(status))
                return lock;
            if (lock.get() < 0 && errno != ELOOP && errno != ENXIO && errno != EISDIR)
                break;
        }
        // What is no lock is removed; a folder, which cannot be, is set aside.
        if (::unlinkat(notes.fd.get(), entry.constData(), 0) != 0 && errno != ENOENT
            && !(errno == EISDIR && setAside(notes, NotesLock, "是文件夹")))
            break;
    }
    return FileDescriptor();
}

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
bool replaceAtOnce(const QString& path, const QByteArray& bytes, const struct stat* old, const BytesWritten& written,
                   QString& why)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    // Written past Qt's buffer, a piece at a time.
    if (!writeAll(file.handle(), bytes, written)) {
        why = systemError();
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
    // Written and synced before the backup takes its name; again for another name.
    bool record(const QString& file, const QString& backup)
    {
        if (fd_.get() < 0 && !create())
            return false;
        const QByteArray content = encoded(file) + '\0' + encoded(backup) + '\0';
        return ::lseek(fd_.get(), 0, SEEK_SET) == 0 && ::ftruncate(fd_.get(), 0) == 0 && writeAll(fd_.get(), content)
            && ::fsync(fd_.get()) == 0;
    }
    void remove()
    {
        if (fd_.get() >= 0)
            ::unlinkat(folder_.get(), name_.constData(), 0);
    }

private:
    bool create()
    {
        std::optional<Folder> folder = madeCacheFolder(NotesFolder);
        if (!folder)
            return false;
        const FileDescriptor making = openNotesLock(*folder);
        if (making.get() < 0 || !lockWithin(making.get(), LOCK_SH, NotesLockPatience))
            return false;
        for (int attempt = 0; attempt < MostBackupsOfAName; ++attempt) {
            const QByteArray name = "save-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            FileDescriptor note(
                ::openat(folder->fd.get(), name.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (note.get() < 0 && errno == EEXIST)
                continue;
            if (note.get() < 0)
                return false;
            if (::flock(note.get(), LOCK_EX | LOCK_NB) != 0) {
                ::unlinkat(folder->fd.get(), name.constData(), 0);
                return false;
            }
            (void)::fsync(folder->fd.get());
            fd_ = std::move(note);
            folder_ = std::move(folder->fd);
            name_ = name;
            return true;
        }
        return false;
    }

    FileDescriptor folder_;
    FileDescriptor fd_;
    QByteArray name_;
};

// The backup of a file's old content: the name the note gives it, its name in its open folder,
// and the file itself, held open from its making to its removal.
struct Backup {
    QString path;
    FileDescriptor folder;
    QByteArray name;
    FileDescriptor file;
};

// Removes the backup's name where it still names the backup: in a folder others may write in, it
// may have been given to another file since.
void removeName(const Backup& backup)
{
    struct stat named {
    }, held{};
    if (::fstatat(backup.folder.get(), backup.name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(backup.file.get(), &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlinkat(backup.folder.get(), backup.name.constData(), 0);
}

// A synced copy of the open file's content under a free backup name in folder, which the note
// names first. The copy is made without a name and named once complete, so that a kill on the
// way leaves neither a half backup nor one the note does not name; where the file system makes no
// unnamed files, it is written under its name and named in the note once complete. No name that
// is there already, a link included, is followed or written.
std::optional<Backup> backUpInto(Folder folder, const QString& file, int source, SaveNote& note)
{
    const QString fileName = QFileInfo(file).fileName();
    const int at = folder.fd.get();
    FileDescriptor unnamed(::openat(at, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (unnamed.get() >= 0) {
        if (!copyContent(source, unnamed.get()))
            return std::nullopt;
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed.get());
        for (int n = 1; n <= MostBackupsOfAName; ++n) {
            const QString name = backupName(fileName, n);
            const QByteArray entry = encoded(name);
            struct stat taken {};
            if (::fstatat(at, entry.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
                continue;
            const QString path = folder.path + u'/' + name;
            if (!note.record(file, path))
                return std::nullopt;
            if (::linkat(AT_FDCWD, self.constData(), at, entry.constData(), AT_SYMLINK_FOLLOW) == 0) {
                (void)::fsync(at);
                return Backup{path, std::move(folder.fd), entry, std::move(unnamed)};
            }
            if (errno != EEXIST)
                break;
        }
        return std::nullopt;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return std::nullopt;
    for (int n = 1; n <= MostBackupsOfAName; ++n) {
        const QString name = backupName(fileName, n);
        const QByteArray entry = encoded(name);
        FileDescriptor named(::openat(at, entry.constData(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (named.get() < 0 && errno == EEXIST)
            continue;
        if (named.get() < 0)
            return std::nullopt;
        const QString path = folder.path + u'/' + name;
        if (copyContent(source, named.get()) && note.record(file, path)) {
            (void)::fsync(at);
            return Backup{path, std::move(folder.fd), entry, std::move(named)};
        }
        ::unlinkat(at, entry.constData(), 0);
        return std::nullopt;
    }
    return std::nullopt;
}

// A backup of the old content beside the file, else in the cache folder.
std::optional<Backup> backUp(const Folder& beside, const QString& path, int fd, SaveNote& note)
{
    FileDescriptor again(::fcntl(beside.fd.get(), F_DUPFD_CLOEXEC, 0));
    if (again.get() >= 0)
        if (std::optional<Backup> backup = backUpInto(Folder{beside.path, std::move(again)}, path, fd, note))
            return backup;
    std::optional<Folder> cache = madeCacheFolder(BackupsFolder);
    return cache ? backUpInto(std::move(*cache), path, fd, note) : std::nullopt;
}

void replaceInPlace(const QString& path, const QByteArray& bytes, const struct stat& old, const BytesWritten& written)
{
    const QFileInfo info(path);
    const std::optional<Folder> folder = openFolder(info.absolutePath());
    if (!folder)
        fail(path, systemError());
    // The name is taken as it is, never followed: it must still be the file looked at.
    const FileDescriptor file(::openat(folder->fd.get(), encoded(info.fileName()).constData(),
                                       O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    const int fd = file.get();
    if (fd < 0)
        fail(path, systemError());
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        fail(path, QStringLiteral("the name was given to another file during the save"));
    // One save at a time, from the copy of the old content to the sync of the new: two copies of
    // the program writing one file at once would leave neither text.
    if (!lockWithin(fd, LOCK_EX, OtherSavePatience))
        fail(path, QStringLiteral("another save of this file is under way"));
    SaveNote note;
    const std::optional<Backup> backup = backUp(*folder, path, fd, note);
    if (!backup) {
        note.remove();
        fail(path, QStringLiteral("no room for a copy of the old content and a note of it"));
    }
    const bool whole = overwrite(fd, bytes, written);
    (void)::fchmod(fd, old.st_mode & 07777);
    if (whole) {
        removeName(*backup);
        note.remove();
        return;
    }
    const QString why = systemError();
    // Put back from the backup held open, never by its name, which others may have taken.
    if (copyContent(backup->file.get(), fd)) {
        (void)::fchmod(fd, old.st_mode & 07777);
        removeName(*backup);
        note.remove();
        fail(path, why);
    }
    // The old content could not be put back: its backup and the note that names it stay.
    fail(path, why + QStringLiteral("; old content kept in ") + backup->path);
}

// A note's file and backup; nothing for a note that is not one.
std::optional<InterruptedSave> readNote(int fd)
{
    char buffer[16 * 1024];
    QByteArray content;
    for (ssize_t n; (n = readRetrying(fd, buffer, sizeof buffer)) > 0 && content.size() <= MostNoteBytes;)
        content.append(buffer, n);
    const QList<QByteArray> parts = content.split('\0');
    if (content.size() > MostNoteBytes || parts.size() != 3 || !parts[0].startsWith('/') || !parts[1].startsWith('/')
        || !parts[2].isEmpty())
        return std::nullopt;
    return InterruptedSave{QFile::decodeName(parts[0]), QFile::decodeName(parts[1])};
}

// The file systems whose files show what the kernel holds (/proc, /sys and their kind): their
// files look regular but keep no content; a write there tells the kernel something, and what
// they showed can be neither copied to a backup nor put back.
bool isKernelFile(const QString& path)
{
    static constexpr auto KernelFileSystems = std::to_array<decltype(statfs::f_type)>({
        PROC_SUPER_MAGIC,     SYSFS_MAGIC,           DEBUGFS_MAGIC,        TRACEFS_MAGIC,       SECURITYFS_MAGIC,
        SELINUX_MAGIC,        SMACK_MAGIC,           CGROUP_SUPER_MAGIC,   CGROUP2_SUPER_MAGIC, RDTGROUP_SUPER_MAGIC,
        PSTOREFS_MAGIC,       EFIVARFS_MAGIC,        BPF_FS_MAGIC,         BINFMTFS_MAGIC,      NSFS_MAGIC,
        OPENPROM_SUPER_MAGIC, USBDEVICE_SUPER_MAGIC, BINDERFS_SUPER_MAGIC, ConfigFsMagic,       FuseControlMagic,
    });
    struct statfs system {};
    return ::statfs(encoded(path).constData(), &system) == 0
        && std::find(KernelFileSystems.cbegin(), KernelFileSystems.cend(), system.f_type) != KernelFileSystems.cend();
}

} // namespace

void replaceContent(const QString& path, const QByteArray& bytes, const BytesWritten& written)
{
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    // Refused before anything is written: not even a backup of what such a file shows.
    if (isKernelFile(info.exists() ? target : info.absolutePath()))
        fail(path, QStringLiteral("a file of the kernel, which keeps no content"));
    struct stat old {};
    if (::stat(encoded(target).constData(), &old) != 0) {
        if (errno != ENOENT)
            fail(path, systemError());
        QString why;
        if (!replaceAtOnce(target, bytes, nullptr, written, why))
            fail(path, why);
        return;
    }
    if (!S_ISREG(old.st_mode))
        fail(path, QStringLiteral("not a regular file"));
    QString why;
    if (old.st_nlink > 1 || !replaceAtOnce(target, bytes, &old, written, why))
        replaceInPlace(target, bytes, old, written);
}

void letWritesPastTheSizeLimitFail()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

QList<InterruptedSave> takeInterruptedSaves()
{
    QList<InterruptedSave> interrupted;
    const QString path = cacheFolder(NotesFolder);
    const std::optional<Folder> folder = path.isEmpty() ? std::nullopt : openFolder(path, O_NOFOLLOW);
    if (!folder)
        return interrupted;
    const FileDescriptor reading = openNotesLock(*folder);
    // A note is being made: they are read at the next start.
    if (reading.get() < 0 || ::flock(reading.get(), LOCK_EX | LOCK_NB) != 0)
        return interrupted;
    const QStringList names
        = QDir(path).entryList({QStringLiteral("save-*")}, QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QByteArray entry = encoded(name);
        // Looked at before it is opened, and again once open.
        struct stat status {};
        const bool regular = ::fstatat(folder->fd.get(), entry.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && isOwnRegularFile(status);
        const FileDescriptor note(regular ? ::openat(folder->fd.get(), entry.constData(),
                                                     O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)
                                          : -1);
        if (note.get() < 0 || ::fstat(note.get(), &status) != 0 || !isOwnRegularFile(status)) {
            setAside(*folder, name, "不是自己的普通文件");
            continue;
        }
        if (status.st_size > MostNoteBytes) {
            setAside(*folder, name, "太大");
            continue;
        }
        if (::flock(note.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // a save under way
        // An empty note is from a save killed before it touched its file.
        if (status.st_size > 0) {
            const std::optional<InterruptedSave> save = readNote(note.get());
            if (!save) {
                setAside(*folder, name, "内容不是一个保存记录");
                continue;
            }
            // The backup is looked at, never opened; a name that is no longer the backup (a
            // link, a pipe, another user's file) is not shown to the user as one.
            struct stat backup {};
            if (::lstat(encoded(save->backup).constData(), &backup) == 0) {
                if (!isOwnRegularFile(backup)) {
                    setAside(*folder, name, "所记的备份不是自己的普通文件");
                    continue;
                }
                interrupted << *save;
            }
        }
        ::unlinkat(folder->fd.get(), entry.constData(), 0);
    }
    return interrupted;
}

} // namespace FileSaving
