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
#include "support/manualtext.h"
#include "support/windowprobes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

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

// The file of the size the run names, with that size in MiB; nothing, and the run skipped,
// without the manual pages.
std::optional<std::pair<QString, double>> benchFile(benchmark::State& state)
{
    const QString path = ChineseManualFile(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("manpages-zh is not installed");
        return std::nullopt;
    }
    return std::pair{path, FileMegabytes(path)};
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
    prompts.file = path;
    StallMeter stalls;
    for (auto _ : state) {
        auto* window = new MainWindow;
        window->Show();
        Settle();
        const double before = ResidentMegabytes();

        QElapsedTimer clock;
        clock.start();
        stalls.start();
        window->runCommand(ToolId::Open);
        Settle();
        const qint64 loadStall = stalls.stop();
        const qint64 menu = openMenu(window->menuBar());
        const qint64 ctrlEnd = PressCtrlEnd(window->editor(), window->editor());
        const double usable = clock.elapsed() / 1000.0;
        const double after = ResidentMegabytes();

        window->editor().setSelStart(0);
        Settle();
        clock.restart();
        stalls.start();
        window->runCommand(ToolId::GbkSimplifiedToBig5);
        Settle();
        const qint64 convertStall = stalls.stop();
        const double convert = clock.elapsed() / 1000.0;
        clock.restart();
        stalls.start();
        window->runCommand(ToolId::RestoreConversion);
        Settle();
        const qint64 restoreStall = stalls.stop();
        const double restore = clock.elapsed() / 1000.0;
        window->runCommand(ToolId::GbkSimplifiedToBig5);
        Settle();
        clock.restart();
        stalls.start();
        window->runCommand(ToolId::Undo);
        Settle();
        const qint64 undoStall = stalls.stop();
        const double undo = clock.elapsed() / 1000.0;
        state.counters["undo_s"] = undo;
        state.counters["undoStall_ms"] = double(undoStall);
        const double afterCommands = ResidentMegabytes();
        // Into the paper-size mode and out again: every paragraph's indents change twice.
        clock.restart();
        stalls.start();
        window->runCommand(ToolId::PaperMode);
        Settle();
        window->runCommand(ToolId::PaperMode);
        Settle();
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
        Settle();
        const double before = ResidentMegabytes();
        QElapsedTimer clock;
        clock.start();
        stalls.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        box.setPlainText(Cp936::decode(file.readAll()));
        Settle();
        const qint64 loadStall = stalls.stop();
        const qint64 ctrlEnd = PressCtrlEnd(box, box);
        const double usable = clock.elapsed() / 1000.0;
        state.SetIterationTime(usable);
        state.counters["usable_s"] = usable;
        state.counters["ctrlEnd_ms"] = double(ctrlEnd);
        state.counters["loadStall_ms"] = double(loadStall);
        state.counters["rss_x_file"] = ResidentMegabytes() / fileMegabytes;
        state.counters["doc_x_file"] = (ResidentMegabytes() - before) / fileMegabytes;
    }
}

} // namespace

BENCHMARK(Open)->Arg(10)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// 200 MB is left out of the reference: Qt's own layout does not finish it in useful time.
BENCHMARK(BareTextEdit)->Arg(10)->Arg(50)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
