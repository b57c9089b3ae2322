#include "documentfile.h"

#include "conversion/apperror.h"
#include "filedescriptor.h"
#include "richtextbox_private.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>

namespace DocumentFile {

namespace {

[[noreturn]] void refuse(const QString& path, const char* why)
{
    throw AppError(Failure::FileAccess, path + QStringLiteral(": ") + QString::fromLocal8Bit(why));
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

namespace {

// What an open takes beyond what the program held before it, at its peak, as bench_loadmemory
// measures the least room each open needs, for Chinese paragraphs, many short lines and one long
// line of 10 and 50 MB: every byte read (its copies as bytes, text and the document's own, and
// the layout of what shows), every paragraph (the text layer's block, its map entry and the
// index's positions, at the worst of their containers' growth by doubling), the bytes of a
// paragraph held as continuation blocks once more, and what starting the work aside takes. Each
// is rounded up so that no measured open needs more than the estimate.
constexpr qint64 ByteCost = 6;
constexpr qint64 ParagraphCost = 232;
constexpr qint64 LongParagraphByteCost = 1;
constexpr qint64 FixedCost = 16 << 20;
// A paragraph of more bytes than a long paragraph has characters may be one.
constexpr qsizetype LongParagraphBytes = RichText::LongParagraph;

// A number after a key in a /proc or control-group file, in bytes; -1 where there is none.
qint64 fileValue(const char* path, QByteArrayView key, qint64 unit)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(key))
            continue;
        bool ok = false;
        const qint64 value = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? value * unit : -1;
    }
    return -1;
}

} // namespace

qint64 documentCost(QByteArrayView bytes)
{
    // A paragraph ends at LF and at a CR that no LF follows.
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    qint64 paragraphs = 1;
    qint64 longParagraphBytes = 0;
    qsizetype paragraphStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        const char next = i + 1 < size ? data[i + 1] : 0;
        if ((c == '\n') | ((c == '\r') & (next != '\n'))) {
            ++paragraphs;
            if (i - paragraphStart > LongParagraphBytes)
                longParagraphBytes += i - paragraphStart;
            paragraphStart = i + 1;
        }
    }
    if (size - paragraphStart > LongParagraphBytes)
        longParagraphBytes += size - paragraphStart;
    return qint64(size) * ByteCost + paragraphs * ParagraphCost + longParagraphBytes * LongParagraphByteCost
        + FixedCost;
}

qint64 memoryLeft()
{
    qint64 left = std::numeric_limits<qint64>::max();
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 used = fileValue("/proc/self/status", "VmSize:", 1024);
        left = std::min(left, qint64(limit.rlim_cur) - std::max<qint64>(used, 0));
    }
    const qint64 available = fileValue("/proc/meminfo", "MemAvailable:", 1024);
    const qint64 swap = fileValue("/proc/meminfo", "SwapFree:", 1024);
    if (available >= 0)
        left = std::min(left, available + std::max<qint64>(swap, 0));
    const qint64 groupLimit = fileValue("/sys/fs/cgroup/memory.max", "", 1);
    const qint64 groupUsed = fileValue("/sys/fs/cgroup/memory.current", "", 1);
    if (groupLimit > 0 && groupUsed >= 0)
        left = std::min(left, groupLimit - groupUsed);
    return left;
}

void checkFits(const QString& path, QByteArrayView bytes, qint64 left)
{
    if (documentCost(bytes) > left)
        refuse(path, "too many paragraphs for the memory left");
}

} // namespace DocumentFile
