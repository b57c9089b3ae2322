// A window that always answers, on large files of real Chinese text (support/manualtext.h). Each
// figure is a ratio against its anchor, measured in the same run:
//   CommandLineOpen/N  墨舟 started with an N MB file named on its command line: the time until
//       the window is on screen against the same start without a file (window_ratio); the time
//       until the end of the file is on screen (Ctrl+End sent to whatever has the keyboard focus
//       and painted) against the bare control and a bare QPlainTextEdit given the same file
//       (end_vs_control, end_vs_plaintextedit) and per MB of the file (end_ms_per_mb); the steps
//       the strip made while loading, and how far into the load it first moved (first_fill_ms,
//       first_fill_share: its share of the load); whether that Ctrl+End reached the document
//       (keys_reach_document).
//   FirstConversion/N  the longest stall of the event loop in the first GBK简->BIG5 after a
//       command-line open, against the same after 打开 (stall_ratio).
//   SecondConversion  GBK简->BIG5 and 转换复原 after the first cycle, on a 50 MB file against a
//       10 MB one (convert_ratio, restore_ratio: linear is 5).
//   TwoCycles/N  resident memory after two GBK简->BIG5 / 转换复原 cycles, settled and at its peak
//       since the open began, against the file's size. Run it alone, so that nothing before it
//       counts:   bench_responsiveness --benchmark_filter=TwoCycles
#include "app/mainwindow.h"
#include "app/startup.h"
#include "conversion/codepage.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "support/manualtext.h"
#include "support/startedwindow.h"
#include "support/windowprobes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

BenchAnswers& answers() { return startedWindowAnswers(); }

QString decodedFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return Cp936::decode(file.readAll());
}

void CommandLineOpen(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        const qint64 bareShown = startWindow(QString()).shownMs;

        QElapsedTimer clock;
        clock.start();
        Start start = startWindow(*path);
        MainWindow& window = *start.window;
        QWidget* focused = QApplication::focusWidget();
        PressCtrlEnd(focused ? *focused : window, window.editor());
        const double end = clock.elapsed();
        state.counters["keys_reach_document"] = window.editor().SelStart() == window.editor().TextLength();
        const QSize editorSize = window.editor().size();
        start.window.reset();

        double control = 0;
        {
            RichTextBox box;
            box.resize(editorSize);
            box.show();
            Settle();
            clock.restart();
            box.LoadFile(*path);
            Settle();
            PressCtrlEnd(box, box);
            control = clock.elapsed();
        }
        double plain = 0;
        {
            QPlainTextEdit box;
            box.resize(editorSize);
            box.show();
            Settle();
            clock.restart();
            box.setPlainText(decodedFile(*path));
            Settle();
            PressCtrlEnd(box, box);
            plain = clock.elapsed();
        }

        state.SetIterationTime(end / 1000);
        state.counters["window_ms"] = double(start.shownMs);
        state.counters["bare_window_ms"] = double(bareShown);
        state.counters["window_ratio"] = double(start.shownMs) / double(std::max<qint64>(bareShown, 1));
        state.counters["strip_steps"] = start.stripSteps;
        // How far into the load the strip first moved.
        const double loading = double(std::max<qint64>(start.loadedMs - start.shownMs, 1));
        state.counters["first_fill_ms"] = double(start.firstFillMs - start.shownMs);
        state.counters["first_fill_share"] = double(start.firstFillMs - start.shownMs) / loading;
        state.counters["end_ms"] = end;
        state.counters["end_vs_control"] = end / control;
        state.counters["end_vs_plaintextedit"] = end / plain;
        state.counters["end_ms_per_mb"] = end / FileMegabytes(*path);
    }
}

// The longest stall of GBK简->BIG5 on the whole text of a window just started or opened.
qint64 conversionStall(MainWindow& window)
{
    window.editor().setSelStart(0);
    Settle();
    StallMeter stalls;
    stalls.start();
    window.runCommand(ToolId::GbkSimplifiedToBig5);
    Settle();
    return stalls.stop();
}

void FirstConversion(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    {
        // The code tables load on first use: not in either of the two measured.
        Start warm = startWindow(QString());
        warm.window->editor().setText(QStringLiteral("中文"));
        warm.window->runCommand(ToolId::GbkSimplifiedToBig5);
    }
    for (auto _ : state) {
        Start start = startWindow(*path);
        const qint64 afterCommandLine = conversionStall(*start.window);
        start.window.reset();

        Start opened = startWindow(QString());
        answers().file = *path;
        opened.window->runCommand(ToolId::Open);
        Settle();
        const qint64 afterOpen = conversionStall(*opened.window);
        opened.window.reset();

        state.SetIterationTime(double(afterCommandLine) / 1000);
        state.counters["stall_ms"] = double(afterCommandLine);
        state.counters["after_open_stall_ms"] = double(afterOpen);
        state.counters["stall_ratio"] = double(afterCommandLine) / double(std::max<qint64>(afterOpen, 1));
    }
}

struct SecondCycle {
    double convertMs = 0;
    double restoreMs = 0;
};

// Milliseconds of the command on the window, until the events it left were handled.
double timed(MainWindow& window, ToolId tool)
{
    QElapsedTimer clock;
    clock.start();
    window.runCommand(tool);
    Settle();
    return double(clock.elapsed());
}

// The fastest of three cycles after the first: the machine's other work makes single runs vary
// by more than what is measured.
SecondCycle laterCycles(const QString& path)
{
    Start opened = startWindow(QString());
    answers().file = path;
    MainWindow& window = *opened.window;
    window.runCommand(ToolId::Open);
    Settle();
    timed(window, ToolId::GbkSimplifiedToBig5);
    timed(window, ToolId::RestoreConversion);
    SecondCycle fastest{1e9, 1e9};
    for (int cycle = 0; cycle < 3; ++cycle) {
        fastest.convertMs = std::min(fastest.convertMs, timed(window, ToolId::GbkSimplifiedToBig5));
        fastest.restoreMs = std::min(fastest.restoreMs, timed(window, ToolId::RestoreConversion));
    }
    return fastest;
}

void SecondConversion(benchmark::State& state)
{
    const auto small = benchFile(state, 10);
    const auto large = benchFile(state, 50);
    if (!small || !large)
        return;
    for (auto _ : state) {
        const SecondCycle fifth = laterCycles(*small);
        const SecondCycle whole = laterCycles(*large);
        state.SetIterationTime((whole.convertMs + whole.restoreMs) / 1000);
        state.counters["convert_10_ms"] = fifth.convertMs;
        state.counters["convert_50_ms"] = whole.convertMs;
        state.counters["restore_10_ms"] = fifth.restoreMs;
        state.counters["restore_50_ms"] = whole.restoreMs;
        state.counters["size_ratio"] = FileMegabytes(*large) / FileMegabytes(*small);
        state.counters["convert_ratio"] = whole.convertMs / fifth.convertMs;
        state.counters["restore_ratio"] = whole.restoreMs / fifth.restoreMs;
    }
}

void TwoCycles(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    const double megabytes = FileMegabytes(*path);
    for (auto _ : state) {
        Start opened = startWindow(QString());
        MainWindow& window = *opened.window;
        const double before = ResidentMegabytes();
        ResetPeakResident();
        QElapsedTimer clock;
        clock.start();
        answers().file = *path;
        window.runCommand(ToolId::Open);
        Settle();
        for (int cycle = 0; cycle < 2; ++cycle) {
            timed(window, ToolId::GbkSimplifiedToBig5);
            timed(window, ToolId::RestoreConversion);
        }
        state.SetIterationTime(double(clock.elapsed()) / 1000);
        // Anything let go aside is gone by now.
        QThread::msleep(500);
        state.counters["settled_x_file"] = ResidentMegabytes() / megabytes;
        state.counters["peak_x_file"] = PeakResidentMegabytes() / megabytes;
        state.counters["window_x_file"] = before / megabytes;
    }
}

} // namespace

BENCHMARK(CommandLineOpen)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(FirstConversion)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SecondConversion)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(TwoCycles)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
