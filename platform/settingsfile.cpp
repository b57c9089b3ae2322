/*
 * Reads the start of a settings file and splits it into lines ended by CR. readStart() fills a
 * buffer chunk by chunk and stops at a byte cap or once enough CRs have been seen. readLines()
 * decodes the bytes as UTF-8 after a byte-order mark, else as Cp936, and splits them again under
 * the same line limit.
 */
#include "settingsfile.h"

#include "conversion/codepage.h"
#include "filedescriptor.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace SettingsFile {

namespace {

constexpr qsizetype ChunkBytes = 4096;

} // namespace

std::optional<QByteArray> readStart(const QString& path, qsizetype maxBytes, int maxLines)
{
    // Opened without waiting: a pipe with no writer must not hold the program.
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // Directories, pipes and devices give the same nullopt as a file that fails to open.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QByteArray bytes;
    int lineEnds = 0;
    while (bytes.size() < maxBytes && lineEnds < maxLines) {
        const qsizetype from = bytes.size();
        // Each pass grows the buffer by one chunk, but never past maxBytes: with 10000, the sizes
        // are 4096, 8192 and 10000.
        bytes.resize(std::min(from + ChunkBytes, maxBytes));
        const ssize_t n = ::read(file.get(), bytes.data() + from, size_t(bytes.size() - from));
        // An interrupted read drops its unfilled room and tries again.
        if (n < 0 && errno == EINTR) {
            bytes.truncate(from);
            continue;
        }
        if (n < 0)
            return std::nullopt;
        // A short read is trimmed so that only real bytes stay.
        bytes.truncate(from + n);
        if (n == 0)
            break;
        // Only CRs count, and only those in the new bytes; the last chunk may hold more lines than
        // asked.
        lineEnds += int(QByteArrayView(bytes).sliced(from).count('\r'));
    }
    return bytes;
}

std::optional<QStringList> readLines(const QString& path, int maxLines, qsizetype maxBytes)
{
    const std::optional<QByteArray> bytes = readStart(path, maxBytes, maxLines);
    if (!bytes)
        return std::nullopt;
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    const QString text
        = bytes->startsWith(utf8Mark) ? QString::fromUtf8(bytes->sliced(utf8Mark.size())) : Cp936::decode(*bytes);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size() && lines.size() < maxLines) {
        const qsizetype cr = text.indexOf(u'\r', start);
        if (cr < 0) {
            lines << text.mid(start);
            break;
        }
        lines << text.mid(start, cr - start);
        // An LF right after a CR is skipped. A final CR adds no empty last line, because the loop
        // ends once start reaches the size.
        start = cr + 1 + (cr + 1 < text.size() && text[cr + 1] == u'\n');
    }
    return lines;
}

} // namespace SettingsFile
