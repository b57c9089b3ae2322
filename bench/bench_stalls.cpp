// The outside-in stall series: the main window on a real X display under a window manager, on
// files of real Chinese text (support/manualtext.h), watched from another process that pings it
// every 20 ms (support/outsideping.h). For each operation, answer_ms is the longest the window
// took to answer a ping while it ran (0 when it ran between two pings), idle_answer_ms the
// longest answer of the same window left idle for a second just before, in the same run, and
// answer_vs_idle their ratio; within_100ms is 1 when the window always answered within 100 ms.
// whole_ms is how long the operation ran.
//   Open/N               打开 of an N MB file, the end of the load included.
//   CopyAndPasteOut/N/k/f  Ctrl+A (select_answer_ms …), Ctrl+C in the opened file, then another
//                        program pastes it (paste_answer_ms …): k = 0 as plain text (UTF8_STRING),
//                        1 as HTML; f = 1 with the first paragraph made bold and a picture put
//                        before it first; paste_whole is 1 when it got every byte the clipboard
//                        holds.
//   WholeTextTool/N/s    删段首空格 on the whole text, s = 1 selected with Ctrl+A first;
//                        shown_empty is 1 when the document was painted empty while it ran.
//   FormatSelection/N    Ctrl+A, then 粗体 on the whole text of the opened file, then 撤销
//                        (undo_answer_ms …).
//   Preview/N            预览 of the N MB file, until its first page is on view.
//   PreviewParagraph/M   预览 of a file of one paragraph of M million characters.
//   PrintParagraph/M     打印 of such a file to the CUPS PDF printer mozhou-pdf.
//   PrintFromPreview/N   打印 of the page on view in the preview of the N MB file, to the first
//                        printer installed (mozhou-pdf where it is the only one).
// Run it with scripts/stall-series.sh, which starts the display and the window manager; one
// window at a time, each closed before the next opens, as the 200 MB cases need gigabytes.
// MOZHOU_BENCH_MEGABYTES=10,50 runs those sizes of the size-bound cases instead.
#include "app/mainwindow.h"
#include "platform/richtextbox.h"
#include "printing/pagesetupwindow.h"
#include "printing/previewwindow.h"
#include "support/manualtext.h"
#include "support/outsideping.h"
#include "support/startedwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// A window as the program starts it, watched from outside from its start.
struct Watched {
    Start start;
    std::unique_ptr<OutsidePing> ping;
    MainWindow& window() { return *start.window; }
};

std::optional<Watched> watchedWindow(benchmark::State& state)
{
    if (QGuiApplication::platformName() != u"xcb") {
        state.SkipWithError("needs an X display: run scripts/stall-series.sh");
        return std::nullopt;
    }
    Watched watched{startWindow(QString()), nullptr};
    watched.ping = std::make_unique<OutsidePing>(watched.window());
    if (!watched.ping->isRunning()) {
        state.SkipWithError("windowping did not reach the window");
        return std::nullopt;
    }
    return watched;
}

void report(benchmark::State& state, const OutsideStall& stall, double idleMs, const std::string& prefix = "")
{
    state.counters[prefix + "answer_ms"] = stall.answerMs;
    state.counters[prefix + "idle_answer_ms"] = idleMs;
    state.counters[prefix + "answer_vs_idle"] = stall.answerMs / std::max(idleMs, 1.0);
    state.counters[prefix + "within_100ms"] = stall.answerMs <= 100;
    state.counters[prefix + "whole_ms"] = stall.wholeMs;
}

// The idle window's longest answer, the reference of the operation that follows.
double idleReference(Watched& watched)
{
    Settle();
    return watched.ping->idleAnswerMs(1000);
}

// A watched window with the file open in it.
std::optional<Watched> watchedWindowOn(benchmark::State& state, const QString& path)
{
    auto watched = watchedWindow(state);
    if (watched)
        openInWindow(watched->window(), path);
    return watched;
}

// One operation measured from outside against the idle window just before it: the iteration.
template <class Operation>
void measure(benchmark::State& state, Watched& watched, Operation operation)
{
    const double idle = idleReference(watched);
    const OutsideStall stall = measuredFromOutside(*watched.ping, operation);
    state.SetIterationTime(stall.wholeMs / 1000);
    report(state, stall, idle);
}

void Open(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        auto watched = watchedWindow(state);
        if (!watched)
            return;
        measure(state, *watched, [&] { openInWindow(watched->window(), *path); });
    }
}

void CopyAndPasteOut(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    const bool html = state.range(1) != 0;
    const bool formatted = state.range(2) != 0;
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            return;
        RichTextBox& editor = watched->window().editor();
        editor.setFocus();
        if (formatted) {
            editor.setSelStart(0);
            editor.setSelLength(int(editor.Text().indexOf(u'\r')));
            editor.setSelBold(true);
            editor.setSelStart(0);
            QImage picture(32, 32, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            editor.insertPicture(picture);
        }
        const double idle = idleReference(*watched);
        const OutsideStall selectAll = measuredFromOutside(*watched->ping, [&] {
            QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
            Settle();
        });
        const OutsideStall copy
            = measuredFromOutside(*watched->ping, [&] { QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier); });
        OutsidePing::Pasted pasted;
        const OutsideStall paste = measuredFromOutside(*watched->ping, [&] {
            pasted = watched->ping->paste(html ? QByteArrayLiteral("text/html") : QByteArrayLiteral("UTF8_STRING"));
        });
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        const QByteArray expected = html ? held->data(QStringLiteral("text/html")) : held->text().toUtf8();
        state.SetIterationTime(copy.wholeMs / 1000);
        report(state, selectAll, idle, "select_");
        report(state, copy, idle);
        report(state, paste, idle, "paste_");
        state.counters["paste_mb"] = double(pasted.bytes) / (1 << 20);
        state.counters["paste_whole"] = pasted.bytes == expected.size() && pasted.hash == OutsidePing::hashOf(expected);
    }
}

// Whether the editor was painted while its document was empty.
class EmptyPaintWatch : public QObject {
public:
    explicit EmptyPaintWatch(RichTextBox& editor) : editor_(editor) { editor.viewport()->installEventFilter(this); }
    ~EmptyPaintWatch() override { editor_.viewport()->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && editor_.document()->isEmpty())
            seen = true;
        return false;
    }

private:
    RichTextBox& editor_;
};

void WholeTextTool(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            return;
        RichTextBox& editor = watched->window().editor();
        editor.setFocus();
        if (state.range(1) != 0)
            QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
        else
            editor.setSelStart(0);
        EmptyPaintWatch empty(watched->window().editor());
        measure(state, *watched, [&] { watched->window().runCommand(ToolId::DeleteLeadingSpaces); });
        state.counters["shown_empty"] = empty.seen;
    }
}

void FormatSelection(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            return;
        RichTextBox& editor = watched->window().editor();
        editor.setFocus();
        QTest::keyClick(&editor, Qt::Key_A, Qt::ControlModifier);
        measure(state, *watched, [&] { watched->window().runCommand(ToolId::Bold); });
        const double idle = idleReference(*watched);
        report(state, measuredFromOutside(*watched->ping, [&] { watched->window().runCommand(ToolId::Undo); }), idle,
               "undo_");
    }
}

// 预览 of the file, until its first page is on view; the preview is closed after.
void previewOf(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, path);
        if (!watched)
            return;
        measure(state, *watched, [&] {
            watched->window().runCommand(ToolId::Preview);
            watched->window().toolWindow(ToolWindow::Preview)->repaint();
        });
        watched->window().toolWindow(ToolWindow::Preview)->close();
        Settle();
    }
}

void Preview(benchmark::State& state)
{
    if (const auto path = benchFile(state, int(state.range(0))))
        previewOf(state, *path);
}

std::optional<QString> paragraphFile(benchmark::State& state)
{
    const QString path = ChineseParagraphFile(int(state.range(0)) * 1'000'000);
    if (path.isEmpty()) {
        state.SkipWithError("manpages-zh is not installed");
        return std::nullopt;
    }
    return path;
}

void PreviewParagraph(benchmark::State& state)
{
    if (const auto path = paragraphFile(state))
        previewOf(state, *path);
}

void PrintParagraph(benchmark::State& state)
{
    const auto path = paragraphFile(state);
    if (!path)
        return;
    // 打印 may write page.dat into the working folder.
    QTemporaryDir folder;
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            break;
        watched->window().runCommand(ToolId::Print);
        auto* setup = static_cast<PageSetupWindow*>(watched->window().toolWindow(ToolWindow::PageSetup));
        if (setup->printerBox().findText(QStringLiteral("mozhou-pdf")) < 0) {
            state.SkipWithError("CUPS has no queue mozhou-pdf (scripts/start-cups.sh adds it)");
            break;
        }
        setup->printerBox().setEditText(QStringLiteral("mozhou-pdf"));
        measure(state, *watched, [&] { setup->printButton().click(); });
    }
    QDir::setCurrent(workingFolder);
}

void PrintFromPreview(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            return;
        watched->window().runCommand(ToolId::Preview);
        auto* preview = static_cast<PreviewWindow*>(watched->window().toolWindow(ToolWindow::Preview));
        preview->repaint();
        measure(state, *watched, [&] { preview->bar().click(PreviewTool::Print); });
        preview->close();
        Settle();
    }
}

void sizes(benchmark::internal::Benchmark* b, QList<int> defaults)
{
    for (const int megabytes : benchMegabytes(defaults))
        b->Arg(megabytes);
}

} // namespace

BENCHMARK(Open)->Apply([](auto* b) { sizes(b, {200}); }) -> Iterations(1) -> UseManualTime()
    -> Unit(benchmark::kSecond);
BENCHMARK(CopyAndPasteOut)
    ->Apply([](auto* b) {
        for (const int megabytes : benchMegabytes({10, 50, 200}))
            b->Args({megabytes, 0, 0});
        for (const int megabytes : benchMegabytes({10, 50}))
            b->Args({megabytes, 1, 0});
        for (const int megabytes : benchMegabytes({50, 200}))
            b->Args({megabytes, 0, 1});
        for (const int megabytes : benchMegabytes({50}))
            b->Args({megabytes, 1, 1});
    }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(WholeTextTool)
    ->Apply([](auto* b) {
        for (const int megabytes : benchMegabytes({50, 200}))
            for (const int selected : {0, 1})
                b->Args({megabytes, selected});
    }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(FormatSelection)->Apply([](auto* b) {
                              sizes(b, {50, 200});
                          }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(Preview)->Apply([](auto* b) { sizes(b, {200}); }) -> Iterations(1) -> UseManualTime()
    -> Unit(benchmark::kSecond);
BENCHMARK(PreviewParagraph)->Arg(1)->Arg(3)->Arg(6)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PrintFromPreview)
    ->Apply([](auto* b) { sizes(b, {50}); }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(PrintParagraph)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
