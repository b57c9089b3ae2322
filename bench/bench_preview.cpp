// The preview command 预览 from the main window, up to its first page on view: a line of
// 400,000 characters without a break opportunity (the one line 字符->内码 writes) against the
// same line with a blank between its codes, and 400 paragraphs on the largest paper page.dat may
// hold against the same on A4, in time and in the memory the preview takes at its peak. Then the
// longest the window's event loop stands still in a preview of one paragraph of millions of
// characters and of a 200 MB text, against the time Qt takes to lay the same paragraph out.
//   bench_preview --benchmark_filter=Stall   (the 200 MB run needs manpages-zh)
#include "app/mainwindow.h"
#include "conversion/codepage.h"
#include "platform/richtextbox.h"
#include "printing/pagemodel.h"
#include "support/benchtexts.h"
#include "support/benchwindow.h"
#include "support/manualtext.h"
#include "support/windowprobes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// Resident and peak resident memory of the process, in megabytes.
double statusMegabytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Starts counting the peak afresh from what the process holds now.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Run {
    double ms = 0;
    double peakMegabytes = 0;
};

// 预览 on the text, with page 1 drawn on the screen; the window is closed after.
Run preview(const QString& text)
{
    MainWindow& form = benchWindow();
    form.editor().setText(text);
    resetPeak();
    const double before = statusMegabytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    form.runCommand(ToolId::Preview);
    QWidget* window = form.toolWindow(ToolWindow::Preview);
    window->repaint();
    Run run{double(timer.elapsed()), statusMegabytes("VmHWM:") - before};
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.editor().setText(QString());
    return run;
}

QString hexLine(int characters, bool blanks)
{
    static const QString codes = QStringLiteral("B9FAD7D6C4ABD6DBB4F2D3A1");
    QString line;
    line.reserve(characters);
    for (int i = 0; line.size() < characters; ++i) {
        if (blanks && i % 2 == 0 && i > 0)
            line += u' ';
        line += codes[i % codes.size()];
    }
    line.truncate(characters);
    return line;
}

void BM_PreviewLineWithoutBreaksAgainstBlanks(benchmark::State& state)
{
    const int characters = int(state.range(0));
    const QString without = hexLine(characters, false);
    const QString with = hexLine(characters, true);
    preview(with.left(1000)); // the first preview of the run also loads fonts and fills caches
    double ms[2] = {};
    for (auto _ : state) {
        ms[0] += preview(without).ms;
        ms[1] += preview(with).ms;
    }
    state.counters["without_ms"] = ms[0] / double(state.iterations());
    state.counters["with_blanks_ms"] = ms[1] / double(state.iterations());
    state.counters["ratio"] = ms[0] / ms[1];
}
BENCHMARK(BM_PreviewLineWithoutBreaksAgainstBlanks)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

QString paragraphs(int count)
{
    const QString characters = QStringLiteral(
        "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说");
    QString text;
    for (int p = 0; p < count; ++p) {
        for (int i = 0; i < 60 + (p * 37) % 240; ++i)
            text += characters[(p * 7 + i * 13) % characters.size()];
        text += QStringLiteral("\r\n");
    }
    return text;
}

// page.dat read as the main window reads it at start.
void usePageFile(const QByteArray& line)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(PageFileName));
    file.open(QIODevice::WriteOnly);
    file.write(line);
    file.close();
    PageSettings& page = benchWindow().session().page;
    page = {};
    page.load(file.fileName());
}

void BM_PreviewLargestPaperAgainstA4(benchmark::State& state)
{
    const QString text = paragraphs(400);
    const QByteArray largest = QByteArray::number(MaxPaperMm);
    const auto onLargest = [&] {
        usePageFile("20,20,25,25,1," + largest + "," + largest + ",256,0,\"PDF\",\"自定义大小\"\r\n");
        return preview(text);
    };
    const auto onA4 = [&] {
        usePageFile("20,20,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
        return preview(text);
    };
    // The first previews of the run also load fonts and fill caches.
    onA4();
    onLargest();
    Run runs[2];
    for (auto _ : state) {
        const Run large = onLargest();
        const Run a4 = onA4();
        runs[0].ms += large.ms;
        runs[0].peakMegabytes = std::max(runs[0].peakMegabytes, large.peakMegabytes);
        runs[1].ms += a4.ms;
        runs[1].peakMegabytes = std::max(runs[1].peakMegabytes, a4.peakMegabytes);
    }
    benchWindow().session().page = {};
    state.counters["largest_ms"] = runs[0].ms / double(state.iterations());
    state.counters["a4_ms"] = runs[1].ms / double(state.iterations());
    state.counters["time_ratio"] = runs[0].ms / runs[1].ms;
    state.counters["largest_peak_MB"] = runs[0].peakMegabytes;
    state.counters["a4_peak_MB"] = runs[1].peakMegabytes;
    state.counters["peak_ratio"] = runs[0].peakMegabytes / std::max(runs[1].peakMegabytes, 0.01);
}
BENCHMARK(BM_PreviewLargestPaperAgainstA4)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Stall {
    double stallMs = 0;
    double totalMs = 0;
    double closeStallMs = 0; // closing the preview, its pages taken apart
};

// 预览 on the document the window holds, until page 1 is painted and the window is idle.
Stall previewStall()
{
    MainWindow& form = benchWindow();
    StallMeter stalls;
    QElapsedTimer timer;
    timer.start();
    stalls.start();
    form.runCommand(ToolId::Preview);
    QWidget* window = form.toolWindow(ToolWindow::Preview);
    window->repaint();
    Settle();
    Stall stall{double(stalls.stop()), double(timer.elapsed())};
    stalls.start();
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settle();
    stall.closeStallMs = double(stalls.stop());
    return stall;
}

// Qt laying the text out as one paragraph across A4 less 2 cm margins, the work the preview of
// one long paragraph cannot leave out.
double qtLayoutMs(const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(benchWindow().editor().document()->defaultFont());
    document.setPlainText(text);
    document.setTextWidth((11907 - 2 * 1134) / 15.0);
    QElapsedTimer timer;
    timer.start();
    document.documentLayout()->documentSize();
    return double(timer.elapsed());
}

void BM_PreviewStallOneParagraph(benchmark::State& state)
{
    const QString text = OneParagraph(int(state.range(0)) * 1'000'000);
    benchWindow().editor().setText(text);
    Settle();
    Stall run;
    for (auto _ : state)
        run = previewStall();
    benchWindow().editor().setText(QString());
    const double qt = qtLayoutMs(text);
    state.counters["stall_ms"] = run.stallMs;
    state.counters["total_ms"] = run.totalMs;
    state.counters["close_stall_ms"] = run.closeStallMs;
    state.counters["qt_layout_ms"] = qt;
    state.counters["stall_x_qt_layout"] = run.stallMs / qt;
    state.counters["total_x_qt_layout"] = run.totalMs / qt;
}
BENCHMARK(BM_PreviewStallOneParagraph)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 200 MB text of paragraphs opened with tOpen, then previewed; against the stall of opening it.
void BM_PreviewStall200MB(benchmark::State& state)
{
    const QString path = ChineseManualFile(200);
    if (path.isEmpty()) {
        state.SkipWithError("manpages-zh is not installed");
        return;
    }
    MainWindow& form = benchWindow();
    Stall run;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        form.editor().setText(Cp936::decode(file.readAll()));
        Settle();
        run = previewStall();
        form.editor().setText(QString());
        Settle();
    }
    state.counters["stall_ms"] = run.stallMs;
    state.counters["total_ms"] = run.totalMs;
    state.counters["close_stall_ms"] = run.closeStallMs;
    state.counters["stall_x_budget"] = run.stallMs / 100;
}
BENCHMARK(BM_PreviewStall200MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
