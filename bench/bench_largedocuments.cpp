// Large documents from the main window: a 10, 50 and 200 MB code page 936 file of real Chinese
// text (Debian's manpages-zh, its prose joined into paragraphs of 100 bytes or more, CR LF) opened
// with tOpen until the window is usable (painted, a menu opens, Ctrl+End answered), then
// GBK简->BIG5 and 转换复原 on the whole text, and the paper-size mode in and out. Beside each:
// the longest stall of the event loop (a 5 ms timer's latest wake-up), resident memory, and a
// bare QTextEdit loading the same text.
//   bench_largedocuments --benchmark_filter=Open/50/   (one size per run keeps memory figures clean)
#include "app/mainwindow.h"
#include "app/startup.h"
#include "conversion/codepage.h"
#include "platform/programfolder.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/sound.h"
#include "support/benchanswers.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

double residentMegabytes()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The prose of the Chinese manual pages (request lines dropped), joined into paragraphs of about
// 100 bytes, in code page 936, repeated to the size asked for and cut at a paragraph end.
QByteArray chineseText(qsizetype bytes)
{
    QStringList files;
    for (QDirIterator it(QStringLiteral("/usr/share/man/zh_CN"), {QStringLiteral("*.gz")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    if (files.isEmpty())
        return {};
    files.sort();
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), QStringList{QStringLiteral("-dc")} + files);
    gzip.waitForFinished(-1);
    QByteArray once;
    QString paragraph;
    for (const QString& line : QString::fromUtf8(gzip.readAllStandardOutput()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'.') || line.startsWith(u'\''))
            continue;
        paragraph += line;
        if (Cp936::encode(paragraph).size() >= 100) {
            once += Cp936::encode(paragraph) + "\r\n";
            paragraph.clear();
        }
    }
    QByteArray text;
    text.reserve(bytes + once.size());
    while (text.size() < bytes)
        text += once;
    text.truncate(text.lastIndexOf('\n', bytes) + 1);
    return text;
}

// Records the longest time the event loop went without running a 5 ms timer.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
        });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        timer_.start();
    }
    qint64 stop()
    {
        timer_.stop();
        return std::max(longest_, since_.elapsed());
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// Lets everything pending run: layout, painting, queued work.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// From a click on a menu title to the menu on screen.
qint64 openMenu(QMenuBar* bar)
{
    QElapsedTimer clock;
    clock.start();
    QMenu* menu = bar->actions().first()->menu();
    menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    while (!menu->isVisible())
        QApplication::processEvents();
    QApplication::processEvents();
    const qint64 elapsed = clock.elapsed();
    menu->hide();
    return elapsed;
}

// Ctrl+End pressed in a text box until the end is painted.
qint64 pressCtrlEnd(QTextEdit& box)
{
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&box, &press);
    box.viewport()->repaint();
    settle();
    return clock.elapsed();
}

struct Files {
    QTemporaryDir folder;
    std::map<int, QString> paths;

    const QString& file(int megabytes)
    {
        QString& path = paths[megabytes];
        if (path.isEmpty()) {
            const QByteArray text = chineseText(qsizetype(megabytes) << 20);
            if (text.isEmpty())
                return path;
            path = folder.filePath(QStringLiteral("text%1.txt").arg(megabytes));
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(text);
        }
        return path;
    }
};

Files& files()
{
    static Files* all = new Files;
    return *all;
}

// The file of the size the run names, with that size in MiB; nothing, and the run skipped,
// without the manual pages.
std::optional<std::pair<QString, double>> benchFile(benchmark::State& state)
{
    const QString path = files().file(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("manpages-zh is not installed");
        return std::nullopt;
    }
    return std::pair{path, double(QFileInfo(path).size()) / (1 << 20)};
}

void Open(benchmark::State& state)
{
    const auto file = benchFile(state);
    if (!file)
        return;
    const auto& [path, fileMegabytes] = *file;
    static BenchAnswers prompts;
    static Silence silence;
    static QTemporaryDir programFolder;
    overrideProgramFolder(programFolder.path());
    setPromptResponder(&prompts);
    setSoundOutput(&silence);
    AppTitle = QStringLiteral("墨舟3.0");
    prompts.file = path;
    StallMeter stalls;
    for (auto _ : state) {
        auto* window = new MainWindow;
        window->Show();
        settle();
        const double before = residentMegabytes();

        QElapsedTimer clock;
        clock.start();
        stalls.start();
        window->runCommand(QStringLiteral("tOpen"));
        settle();
        const qint64 loadStall = stalls.stop();
        const qint64 menu = openMenu(window->menuBar());
        const qint64 ctrlEnd = pressCtrlEnd(window->editor());
        const double usable = clock.elapsed() / 1000.0;
        const double after = residentMegabytes();

        window->editor().setSelStart(0);
        settle();
        clock.restart();
        stalls.start();
        window->runCommand(QStringLiteral("GBK简->BIG5"));
        settle();
        const qint64 convertStall = stalls.stop();
        const double convert = clock.elapsed() / 1000.0;
        clock.restart();
        stalls.start();
        window->runCommand(QStringLiteral("转换复原"));
        settle();
        const qint64 restoreStall = stalls.stop();
        const double restore = clock.elapsed() / 1000.0;
        window->runCommand(QStringLiteral("GBK简->BIG5"));
        settle();
        clock.restart();
        stalls.start();
        window->runCommand(QStringLiteral("tUndo"));
        settle();
        const qint64 undoStall = stalls.stop();
        const double undo = clock.elapsed() / 1000.0;
        state.counters["undo_s"] = undo;
        state.counters["undoStall_ms"] = double(undoStall);
        const double afterCommands = residentMegabytes();
        // Into the paper-size mode and out again: every paragraph's indents change twice.
        clock.restart();
        stalls.start();
        window->runCommand(QStringLiteral("按纸张尺寸编辑"));
        settle();
        window->runCommand(QStringLiteral("按纸张尺寸编辑"));
        settle();
        const qint64 paperStall = stalls.stop();
        const double paper = clock.elapsed() / 1000.0;

        state.SetIterationTime(usable);
        state.counters["usable_s"] = usable;
        state.counters["menu_ms"] = double(menu);
        state.counters["ctrlEnd_ms"] = double(ctrlEnd);
        state.counters["loadStall_ms"] = double(loadStall);
        state.counters["rss_x_file"] = after / fileMegabytes;
        state.counters["doc_x_file"] = (after - before) / fileMegabytes;
        state.counters["convert_s"] = convert;
        state.counters["convertStall_ms"] = double(convertStall);
        state.counters["restore_s"] = restore;
        state.counters["restoreStall_ms"] = double(restoreStall);
        state.counters["rssAfterCommands_x_file"] = afterCommands / fileMegabytes;
        state.counters["paperMode_s"] = paper;
        state.counters["paperModeStall_ms"] = double(paperStall);
        delete window;
    }
}

// The reference: a bare QTextEdit of the same size given the same text.
void BareTextEdit(benchmark::State& state)
{
    const auto file = benchFile(state);
    if (!file)
        return;
    const auto& [path, fileMegabytes] = *file;
    StallMeter stalls;
    for (auto _ : state) {
        QTextEdit box;
        box.resize(1000, 600);
        box.show();
        settle();
        const double before = residentMegabytes();
        QElapsedTimer clock;
        clock.start();
        stalls.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        box.setPlainText(Cp936::decode(file.readAll()));
        settle();
        const qint64 loadStall = stalls.stop();
        const qint64 ctrlEnd = pressCtrlEnd(box);
        const double usable = clock.elapsed() / 1000.0;
        state.SetIterationTime(usable);
        state.counters["usable_s"] = usable;
        state.counters["ctrlEnd_ms"] = double(ctrlEnd);
        state.counters["loadStall_ms"] = double(loadStall);
        state.counters["rss_x_file"] = residentMegabytes() / fileMegabytes;
        state.counters["doc_x_file"] = (residentMegabytes() - before) / fileMegabytes;
    }
}

} // namespace

BENCHMARK(Open)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// 200 MB is left out of the reference: Qt's own layout does not finish it in useful time.
BENCHMARK(BareTextEdit)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
