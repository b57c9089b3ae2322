#include "documentfile.h"

#include "conversion/apperror.h"
#include "filedescriptor.h"

#include <QFile>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

namespace DocumentFile {

namespace {

[[noreturn]] void refuse(const QString& path, const char* why)
{
    throw AppError(ErrorNumber::FileAccess, path + QStringLiteral(": ") + QString::fromLocal8Bit(why));
}

// What may be read as a document: a regular file that fits.
void checkStatus(const QString& path, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        refuse(path, "not a regular file");
    if (status.st_size > MaxBytes)
        refuse(path, "too large");
}

// Fills bytes (sized as the file was measured) up to the end of the file; false on a read error.
// Someone who follows the reading hears of it piece by piece.
bool readToEnd(int fd, QByteArray& bytes, const QString& path, const std::function<void(double)>& progress)
{
    constexpr qsizetype Piece = 4 << 20;
    const qsizetype measured = bytes.size();
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file grew since it was measured.
            if (bytes.size() >= MaxBytes)
                refuse(path, "too large");
            bytes.resize(std::min<qsizetype>(bytes.size() + 64 * 1024, MaxBytes + 1));
        }
        const qsizetype wanted = progress ? std::min(Piece, bytes.size() - filled) : bytes.size() - filled;
        const ssize_t n = readRetrying(fd, bytes.data() + filled, size_t(wanted));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += n;
        if (progress && measured > 0)
            progress(std::min(1.0, double(filled) / measured));
    }
    bytes.truncate(filled);
    return true;
}

} // namespace

void check(const QString& path)
{
    if (path.isEmpty())
        refuse(path, "no file named");
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        refuse(path, std::strerror(errno));
    checkStatus(path, status);
}

QByteArray read(const QString& path, const std::function<void(double)>& progress)
{
    try {
        check(path);
        // Opened without waiting, and looked at again once open: the name may have been given to a
        // pipe since it was checked.
        const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (file.get() < 0)
            refuse(path, std::strerror(errno));
        struct stat status {};
        if (::fstat(file.get(), &status) != 0)
            refuse(path, std::strerror(errno));
        checkStatus(path, status);
        QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
        if (!readToEnd(file.get(), bytes, path, progress))
            refuse(path, std::strerror(errno));
        return bytes;
    } catch (const std::bad_alloc&) {
        refuse(path, "out of memory");
    }
}

} // namespace DocumentFile
