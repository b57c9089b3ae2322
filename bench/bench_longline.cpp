// Opening is linear in the text whatever its line lengths: a file of 20 M characters on one line
// against the same characters in lines of 80, each loaded by the control; the counter "ratio" of
// the one-line run is its time over the lines' time of the same run. Smaller texts of one line
// show how the time grows with the length.
#include "platform/richtextbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype LineLength = 80;

// Chinese characters and ASCII words, as a long line of a real file has them.
QByteArray text(qsizetype characters, bool lines)
{
    const QString piece = QStringLiteral("墨舟打开一个很长的段落, and some words between 汉字 ");
    QString result;
    result.reserve(characters + characters / LineLength * 2);
    qsizetype written = 0;
    while (written < characters) {
        const qsizetype take = std::min<qsizetype>(lines ? LineLength - 2 : piece.size(), characters - written);
        for (qsizetype i = 0; i < take; ++i)
            result += piece[(written + i) % piece.size()];
        written += take;
        if (lines) {
            result += QStringLiteral("\r\n");
            written += 2;
        }
    }
    return result.toUtf8();
}

QString write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

double loadSeconds(const QString& path)
{
    RichTextBox box;
    box.resize(800, 600);
    box.show();
    QElapsedTimer timer;
    timer.start();
    box.LoadFile(path);
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}

void OneLineAgainstLines(benchmark::State& state)
{
    const qsizetype characters = state.range(0);
    QTemporaryDir folder;
    const QString oneLine = write(folder, QStringLiteral("one-line.txt"), text(characters, false));
    const QString lines = write(folder, QStringLiteral("lines.txt"), text(characters, true));
    double one = 0, many = 0;
    for (auto _ : state) {
        state.PauseTiming();
        many += loadSeconds(lines);
        state.ResumeTiming();
        one += loadSeconds(oneLine);
    }
    state.counters["lines_s"] = many / double(state.iterations());
    state.counters["ratio"] = one / many;
}

} // namespace

BENCHMARK(OneLineAgainstLines)
    ->Arg(5'000'000)
    ->Arg(10'000'000)
    ->Arg(20'000'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
