// What a whole open (打开 in a started window, until the window has settled) takes of the address
// space beyond what the program held before it, against what the load's memory estimate lets
// through, for three shapes of plain GBK text: Chinese paragraphs, many short lines, one long line.
// Each open runs in a process of its own:
//   bench_loadmemory               the series; MOZHOU_BENCH_MEGABYTES picks the sizes ("10,50")
//   bench_loadmemory --open FILE [--headroom BYTES]
//                                  one open, with the address space limited (ulimit -v) to what the
//                                  process holds before the open and the headroom; prints "opened",
//                                  "refused" or nothing (the process did not live), and the address
//                                  space before the open and at its peak
// For each file the series gives the open's peak over what was held before it (the middle one of
// three opens without a limit), and the least headroom the open is not refused with, as a ratio to
// that peak: above 1 refuses opens that fit, below 1 lets through opens that may not.
#include "app/mainwindow.h"
#include "conversion/codepage.h"
#include "support/manualtext.h"
#include "support/startedwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A value of /proc/self/status in bytes.
qint64 statusBytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

int openOnce(int argc, char** argv, const QString& file, qint64 headroom)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Start start = startWindow({});
    const qint64 before = statusBytes("VmSize:");
    rlimit unlimited{};
    getrlimit(RLIMIT_AS, &unlimited);
    if (headroom > 0) {
        rlimit bound = unlimited;
        bound.rlim_cur = rlim_t(before + headroom);
        if (setrlimit(RLIMIT_AS, &bound) != 0)
            return 2;
    }
    openInWindow(*start.window, file);
    const bool opened = start.window->document().file().path == file;
    std::printf("%s %lld %lld\n", opened ? "opened" : "refused", before, statusBytes("VmPeak:"));
    std::fflush(stdout);
    setrlimit(RLIMIT_AS, &unlimited);
    return 0;
}

struct Outcome {
    QString result; // "opened", "refused", or empty when the process did not live
    qint64 before = 0;
    qint64 peak = 0;
};

Outcome runOpen(const QString& file, qint64 headroom, const QString& temporary)
{
    QProcess child;
    // What the child leaves in its temporary folder goes with the series' own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    child.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("--open"), file};
    if (headroom > 0)
        arguments << QStringLiteral("--headroom") << QString::number(headroom);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // An open that stands still for minutes counts as one that did not live.
    if (!child.waitForFinished(10 * 60'000)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    const QStringList fields = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    if (fields.size() != 3)
        return {};
    return {fields[0], fields[1].toLongLong(), fields[2].toLongLong()};
}

// The three shapes, in code page 936, made from the same Chinese prose.
QByteArray chineseParagraphs(int megabytes)
{
    QFile file(ChineseManualFile(megabytes));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray shortLines(int megabytes)
{
    const QString prose = Cp936::decode(chineseParagraphs(megabytes)).remove(u'\r').remove(u'\n');
    QByteArray text;
    text.reserve(qsizetype(megabytes) << 20);
    // Lines of one to seven characters, as word lists and verse have them.
    for (qsizetype at = 0, length = 1; at < prose.size() && text.size() < (qsizetype(megabytes) << 20);
         at += length, length = length % 7 + 1)
        text += Cp936::encode(QStringView(prose).mid(at, length)) + "\r\n";
    return text;
}

QByteArray oneLine(int megabytes) { return chineseParagraphs(megabytes).replace("\r\n", ""); }

struct Shape {
    const char* name;
    QByteArray (*make)(int megabytes);
};

double megabytes(qint64 bytes) { return double(bytes) / (1 << 20); }

int runSeries()
{
    QTemporaryDir folder;
    // The texts' own temporary files, and those of every open, go with the series' folder.
    const QString temporary = folder.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const Shape shapes[] = {
        {"Chinese paragraphs", chineseParagraphs},
        {"many short lines", shortLines},
        {"one long line", oneLine},
    };
    std::printf("%-20s %8s %10s %12s %17s %8s\n", "text", "MB", "paragraphs", "peak over MB", "least headroom MB",
                "÷ peak");
    for (const int size : benchMegabytes({10, 50})) {
        for (const Shape& shape : shapes) {
            const QByteArray bytes = shape.make(size);
            if (bytes.isEmpty()) {
                std::printf("%s: manpages-zh is not installed\n", shape.name);
                return 1;
            }
            const QString file = folder.filePath(QStringLiteral("%1-%2.txt").arg(shape.name).arg(size));
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                return 1;
            out.close();
            QList<qint64> peaks;
            for (int run = 0; run < 3; ++run) {
                const Outcome free = runOpen(file, 0, temporary);
                if (free.result == QLatin1String("opened"))
                    peaks << free.peak - free.before;
            }
            if (peaks.size() < 3) {
                std::printf("%s %d MB: not opened without a limit\n", shape.name, size);
                continue;
            }
            std::sort(peaks.begin(), peaks.end());
            const qint64 peak = peaks[1];
            // The least headroom the open is not refused with, to 1 MB: what lies below is refused,
            // or, where the estimate lets too much through, fails or ends the process.
            qint64 low = 0, high = peak * 3;
            QString below = QStringLiteral("refused");
            while (high - low > (1 << 20)) {
                const qint64 middle = low + (high - low) / 2;
                const Outcome bounded = runOpen(file, middle, temporary);
                if (bounded.result == QLatin1String("opened")) {
                    high = middle;
                } else {
                    low = middle;
                    below = bounded.result.isEmpty() ? QStringLiteral("failed") : bounded.result;
                }
            }
            std::printf("%-20s %8.1f %10lld %12.0f %17.0f %8.3f%s\n", shape.name, megabytes(bytes.size()),
                        qint64(bytes.count('\n')) + 1, megabytes(peak), megabytes(high), double(high) / double(peak),
                        below == QLatin1String("failed") ? " (below it the open ends the process)" : "");
            std::fflush(stdout);
            QFile::remove(file);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--open") == 0) {
        const qint64 headroom = argc >= 5 && qstrcmp(argv[3], "--headroom") == 0 ? QByteArray(argv[4]).toLongLong() : 0;
        return openOnce(argc, argv, QString::fromLocal8Bit(argv[2]), headroom);
    }
    QCoreApplication app(argc, argv);
    return runSeries();
}
