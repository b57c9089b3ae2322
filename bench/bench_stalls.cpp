// The outside-in stall series: the main window on a real X display under a window manager, on
// files of real Chinese text (support/manualtext.h), watched from another process that pings it
// every 20 ms, sees what is drawn on the screen and presses its keys and clicks its buttons
// through the X server, as a user does (support/outsideping.h). Each operation is timed from its
// press until its result is on view: the last drawing in the rectangle of its result (the text
// area, the preview, the window) before the window settled, nothing drawn for a second while its
// thread was free. For each:
//   answer_ms       the longest the window took to answer a ping meanwhile (0 when it ran between
//                   two pings), idle_answer_ms the same window's longest answer idle for a second
//                   just before, answer_vs_idle their ratio, within_100ms 1 when it always
//                   answered within 100 ms;
//   onview_ms       from the press until the result was on view;
//   strip_still_ms  the longest stretch of its work (while the window's thread was held by the
//                   program) with the progress strip standing, strip_moved 0 when that is past
//                   100 ms.
// A prefix names an operation of several in one case (select_, undo_…).
//   FirstPaint            the window of a start without a file, until it is painted.
//   Open/N                打开 (Ctrl+O) of an N MB file, until its text is on view.
//   FirstKey/N            a letter typed once 打开 (Ctrl+O) has put the N MB file in the window,
//                         until it is drawn (no idle reference).
//   CopyAndPasteOut/N/k/f Ctrl+A (select_…), Ctrl+C in the opened file, then another program
//                         pastes it (paste_…): k = 0 as plain text (UTF8_STRING), 1 as HTML; f = 1
//                         with the first paragraph made bold and a picture put before it first;
//                         paste_whole is 1 when it got every byte the clipboard holds.
//   WholeTextTool/N/s/t   a whole-text tool's button, s = 1 with the text selected with Ctrl+A
//                         first, t = 0 删段首空格, 1 删多余空行, 2 GBK简->BIG5; then 撤销 (Ctrl+Z),
//                         or 转换复原 (Ctrl+G) after GBK简->BIG5 (undo_…); shown_empty is 1 when the
//                         document was painted empty meanwhile.
//   FormatSelection/N     Ctrl+A (select_…), Ctrl+B 粗体 on the whole text, then 撤销 (undo_…).
//   FindAll/N             全文查找 (its window's button) of a word of the N MB text.
//   Save/N                保存 (Ctrl+S) of the N MB file after a letter typed in it.
//   SaveAsRtf/N           另存为 (Alt+S) of the N MB file as RTF.
//   Preview/N             预览 (Ctrl+W) of the N MB file, until its first page is on view.
//   PreviewParagraph/M    预览 of a file of one paragraph of M million characters.
//   PrintParagraph/M      打印 of such a file to the CUPS PDF printer mozhou-pdf (the page setup's
//                         button), until the job has ended.
//   PrintFromPreview/N    打印 of the page on view in the preview of the N MB file, to the first
//                         printer installed (mozhou-pdf where it is the only one).
//   PrinterName           mozhou-pdf typed into 打印机 of 页面设置, a key every 150 ms.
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
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <benchmark/benchmark.h>

namespace {

// A window as the program starts it, watched from outside from its start.
struct Watched {
    std::unique_ptr<MainWindow> owned;
    std::unique_ptr<OutsidePing> ping;
    MainWindow& window() { return *owned; }
};

bool onX(benchmark::State& state)
{
    if (QGuiApplication::platformName() == u"xcb")
        return true;
    state.SkipWithError("needs an X display: run scripts/stall-series.sh");
    return false;
}

// The pinger on a window made but not shown yet, so that it watches its first paint too. A
// caret that blinks would draw every half second: it stands still, and the screen settles.
std::optional<Watched> unshownWindow(benchmark::State& state)
{
    if (!onX(state))
        return std::nullopt;
    startedWindowAnswers();
    QApplication::setCursorFlashTime(0);
    Watched watched{std::make_unique<MainWindow>(QString()), nullptr};
    watched.ping = std::make_unique<OutsidePing>(watched.window());
    if (!watched.ping->isRunning()) {
        state.SkipWithError("windowping did not reach the window");
        return std::nullopt;
    }
    return watched;
}

QRect onScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }
QRect textArea(MainWindow& window) { return onScreen(*window.editor().viewport()); }
QRect stripOf(MainWindow& window) { return onScreen(*window.findChild<QFrame*>(QStringLiteral("progressStrip"))); }
QRect wholeScreen() { return QGuiApplication::primaryScreen()->geometry(); }
QPoint middleOf(const QWidget& widget) { return onScreen(widget).center(); }

// Shows the window and lets it settle, with the focus in its text.
std::optional<Watched> watchedWindow(benchmark::State& state)
{
    auto watched = unshownWindow(state);
    if (!watched)
        return std::nullopt;
    watched->window().Show();
    watched->ping->awaitSettled(OutsidePing::now());
    watched->window().activateWindow();
    watched->window().editor().setFocus();
    return watched;
}

// Opens the file in the window with 打开, as a setup: not measured.
void openUnmeasured(Watched& watched, const QString& path)
{
    startedWindowAnswers().file = path;
    watched.window().runCommand(ToolId::Open);
    startedWindowAnswers().file.clear();
    watched.ping->awaitSettled(OutsidePing::now());
    watched.window().activateWindow();
    watched.window().editor().setFocus();
}

std::optional<Watched> watchedWindowOn(benchmark::State& state, const QString& path)
{
    auto watched = watchedWindow(state);
    if (watched)
        openUnmeasured(*watched, path);
    return watched;
}

// The case's body once an iteration, on a watched window with the file of the case's size open.
template <class Body>
void onOpenedFile(benchmark::State& state, Body body)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            return;
        body(watched);
    }
}

void report(benchmark::State& state, const SeenFromOutside& seen, double idleMs, const std::string& prefix = "")
{
    state.counters[prefix + "answer_ms"] = seen.answerMs;
    state.counters[prefix + "idle_answer_ms"] = idleMs;
    state.counters[prefix + "answer_vs_idle"] = seen.answerMs / std::max(idleMs, 1.0);
    state.counters[prefix + "within_100ms"] = seen.answerMs <= 100;
    state.counters[prefix + "onview_ms"] = seen.onViewMs;
    state.counters[prefix + "strip_moved"] = seen.stripStillMs <= 100;
    state.counters[prefix + "strip_still_ms"] = seen.stripStillMs;
}

// The idle window's longest answer, the reference of the operation that follows.
double idleReference(Watched& watched)
{
    watched.ping->awaitSettled(OutsidePing::now());
    return watched.ping->idleAnswerMs(1000);
}

// One operation, begun by `press` (which gives the moment of its first press), measured from
// outside against the idle window just before it; its result is drawn in `result`.
template <class Press>
SeenFromOutside measure(benchmark::State& state, Watched& watched, const QRect& result, Press press,
                        const std::string& prefix = "")
{
    const double idle = idleReference(watched);
    const qint64 pressed = press();
    const SeenFromOutside seen = seenFromOutside(*watched.ping, pressed, result, stripOf(watched.window()));
    report(state, seen, idle, prefix);
    if (prefix.empty())
        state.SetIterationTime(seen.onViewMs / 1000);
    return seen;
}

SeenFromOutside measureKey(benchmark::State& state, Watched& watched, const QRect& result, const QByteArray& key,
                           const std::string& prefix = "")
{
    return measure(
        state, watched, result, [&] { return watched.ping->press(key); }, prefix);
}

void FirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        auto watched = unshownWindow(state);
        if (!watched)
            return;
        measure(state, *watched, wholeScreen(), [&] {
            const qint64 shown = OutsidePing::now();
            watched->window().Show();
            return shown;
        });
    }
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
        startedWindowAnswers().file = *path;
        measureKey(state, *watched, textArea(watched->window()), "ctrl+o");
        startedWindowAnswers().file.clear();
    }
}

void FirstKey(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        auto watched = watchedWindow(state);
        if (!watched)
            return;
        RichTextBox& editor = watched->window().editor();
        // The key comes as soon as 打开 has put the text in the window, as a user's would.
        startedWindowAnswers().file = *path;
        watched->ping->press("ctrl+o");
        watched->ping->until([&] { return editor.TextLength() > 0; });
        startedWindowAnswers().file.clear();
        const int length = editor.TextLength();
        const qint64 pressed = watched->ping->press("a");
        const SeenFromOutside seen
            = seenFromOutside(*watched->ping, pressed, textArea(watched->window()), stripOf(watched->window()));
        report(state, seen, 0);
        state.SetIterationTime(seen.onViewMs / 1000);
        if (editor.TextLength() != length + 1)
            state.SkipWithError("the key did not reach the text");
    }
}

void CopyAndPasteOut(benchmark::State& state)
{
    const bool html = state.range(1) != 0;
    const bool formatted = state.range(2) != 0;
    onOpenedFile(state, [&](std::optional<Watched>& watched) {
        RichTextBox& editor = watched->window().editor();
        if (formatted) {
            editor.setSelStart(0);
            editor.setSelLength(int(editor.Text().indexOf(u'\r')));
            editor.setSelBold(true);
            editor.setSelStart(0);
            QImage picture(32, 32, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            editor.insertPicture(picture);
        }
        const QRect text = textArea(watched->window());
        measureKey(state, *watched, text, "ctrl+a", "select_");
        measureKey(state, *watched, text, "ctrl+c");
        OutsidePing::Pasted pasted;
        measure(
            state, *watched, text,
            [&] {
                pasted = watched->ping->paste(html ? QByteArrayLiteral("text/html") : QByteArrayLiteral("UTF8_STRING"));
                return pasted.startNs;
            },
            "paste_");
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        const QByteArray expected = html ? held->data(QStringLiteral("text/html")) : held->text().toUtf8();
        state.counters["paste_mb"] = double(pasted.bytes) / (1 << 20);
        state.counters["paste_whole"] = pasted.bytes == expected.size() && pasted.hash == OutsidePing::hashOf(expected);
    });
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

// The whole-text tools of the series, the band their button stands on, and the key that takes
// each one back.
struct WholeTextRow {
    ToolId tool;
    BandId band;
    QByteArray back;
};
constexpr std::array<ToolId, 4> WholeTextTools{ToolId::DeleteLeadingSpaces, ToolId::DeleteBlankLines,
                                               ToolId::GbkSimplifiedToBig5, ToolId::GbkSimplifiedToTraditional};
WholeTextRow wholeTextRow(int index)
{
    const ToolId tool = WholeTextTools[std::size_t(index)];
    const bool conversion = tool == ToolId::GbkSimplifiedToBig5 || tool == ToolId::GbkSimplifiedToTraditional;
    return {tool, conversion ? BandId::Conversion3 : BandId::Conversion1, conversion ? "ctrl+g" : "ctrl+z"};
}

// Gives the document the formats a document opened from an RTF file has: a font on every
// character, and every 20th paragraph bold and every 30th centred; the history starts from there.
void formatAsAnRtfFileDoes(MainWindow& window)
{
    QTextDocument& document = *window.editor().document();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    QTextCharFormat font;
    font.setFontFamilies({QStringLiteral("宋体")});
    cursor.mergeCharFormat(font);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    int paragraph = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++paragraph) {
        QTextCursor whole(block);
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        if (paragraph % 20 == 0)
            whole.mergeCharFormat(bold);
        if (paragraph % 30 == 0)
            whole.mergeBlockFormat(centred);
    }
    cursor.endEditBlock();
    window.document().clearHistory();
    window.document().takeBaseRecord();
    window.editor().setSelStart(0);
}

QPoint toolOnScreen(MainWindow& window, BandId band, ToolId tool)
{
    return middleOf(*window.bar().tool(band, tool).widget());
}

void WholeTextTool(benchmark::State& state)
{
    const WholeTextRow row = wholeTextRow(int(state.range(2)));
    onOpenedFile(state, [&](std::optional<Watched>& watched) {
        RichTextBox& editor = watched->window().editor();
        if (state.range(3) != 0)
            formatAsAnRtfFileDoes(watched->window());
        if (state.range(1) != 0)
            watched->ping->press("ctrl+a");
        else
            editor.setSelStart(0);
        const QRect text = textArea(watched->window());
        const QString before = editor.Text();
        {
            EmptyPaintWatch empty(editor);
            measure(state, *watched, text,
                    [&] { return watched->ping->click(toolOnScreen(watched->window(), row.band, row.tool)); });
            state.counters["shown_empty"] = empty.seen;
        }
        // The manual pages have no blank lines: 删多余空行 reads the text through and changes nothing.
        if (row.tool != ToolId::DeleteBlankLines && editor.Text() == before)
            state.SkipWithError("the tool changed nothing");
        measureKey(state, *watched, text, row.back, "undo_");
    });
}

void FormatSelection(benchmark::State& state)
{
    onOpenedFile(state, [&](std::optional<Watched>& watched) {
        const QRect text = textArea(watched->window());
        measureKey(state, *watched, text, "ctrl+a", "select_");
        measureKey(state, *watched, text, "ctrl+b");
        if (watched->window().editor().SelBold() != true)
            state.SkipWithError("粗体 did not reach the text");
        measureKey(state, *watched, text, "ctrl+z", "undo_");
    });
}

// The tool window a key opens, once the window has settled; none, with the case skipped, when
// it did not open.
QWidget* openedByKey(benchmark::State& state, Watched& watched, const QByteArray& key, ToolWindow window)
{
    watched.ping->press(key);
    watched.ping->awaitSettled(OutsidePing::now());
    QWidget* opened = watched.window().toolWindow(window);
    if (!opened)
        state.SkipWithError("the key opened no tool window");
    return opened;
}

void FindAll(benchmark::State& state)
{
    onOpenedFile(state, [&](std::optional<Watched>& watched) {
        QWidget* find = openedByKey(state, *watched, "ctrl+l", ToolWindow::Find);
        if (!find)
            return;
        find->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(QStringLiteral("文件"));
        measure(state, *watched, textArea(watched->window()), [&] {
            return watched->ping->click(middleOf(*find->findChild<QPushButton*>(QStringLiteral("findAllButton"))));
        });
    });
}

// A copy of the file of this size, which a save may change.
std::optional<QString> fileCopy(benchmark::State& state, const QTemporaryDir& folder, int megabytes)
{
    const auto path = benchFile(state, megabytes);
    if (!path)
        return std::nullopt;
    const QString copy = folder.filePath(QStringLiteral("copy.txt"));
    QFile::remove(copy);
    QFile::copy(*path, copy);
    return copy;
}

QRect frameOf(const QWidget& window) { return window.frameGeometry(); }

void Save(benchmark::State& state)
{
    const QTemporaryDir folder;
    for (auto _ : state) {
        const auto path = fileCopy(state, folder, int(state.range(0)));
        if (!path)
            return;
        auto watched = watchedWindowOn(state, *path);
        if (!watched)
            return;
        watched->ping->press("a");
        measureKey(state, *watched, frameOf(watched->window()), "ctrl+s");
        if (QFileInfo(*path).size() <= QFileInfo(*benchFile(state, int(state.range(0)))).size())
            state.SkipWithError("保存 did not write the letter typed");
    }
}

void SaveAsRtf(benchmark::State& state)
{
    const QTemporaryDir folder;
    onOpenedFile(state, [&](std::optional<Watched>& watched) {
        const QString target = folder.filePath(QStringLiteral("saved.rtf"));
        QFile::remove(target);
        startedWindowAnswers().file = target;
        startedWindowAnswers().filterIndex = 2;
        measureKey(state, *watched, frameOf(watched->window()), "alt+s");
        startedWindowAnswers().file.clear();
        startedWindowAnswers().filterIndex = 1;
        if (!QFileInfo::exists(target))
            state.SkipWithError("另存为 wrote no RTF file");
    });
}

// 预览 of the file, until its first page is on view; the preview is closed after.
void previewOf(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        auto watched = watchedWindowOn(state, path);
        if (!watched)
            return;
        measureKey(state, *watched, wholeScreen(), "ctrl+w");
        QWidget* preview = watched->window().toolWindow(ToolWindow::Preview);
        if (!preview) {
            state.SkipWithError("预览 showed no window");
            return;
        }
        preview->close();
        watched->ping->awaitSettled(OutsidePing::now());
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

// 打印 (Ctrl+P) opens the page setup; the printer is chosen in it.
PageSetupWindow* printSetup(benchmark::State& state, Watched& watched)
{
    auto* setup = static_cast<PageSetupWindow*>(openedByKey(state, watched, "ctrl+p", ToolWindow::PageSetup));
    if (!setup)
        return nullptr;
    if (setup->printerBox().findText(QStringLiteral("mozhou-pdf")) < 0) {
        state.SkipWithError("CUPS has no queue mozhou-pdf (scripts/start-cups.sh adds it)");
        return nullptr;
    }
    return setup;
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
        PageSetupWindow* setup = printSetup(state, *watched);
        if (!setup)
            break;
        setup->printerBox().setEditText(QStringLiteral("mozhou-pdf"));
        measure(state, *watched, wholeScreen(), [&] { return watched->ping->click(middleOf(setup->printButton())); });
    }
    QDir::setCurrent(workingFolder);
}

void PrintFromPreview(benchmark::State& state)
{
    onOpenedFile(state, [&](std::optional<Watched>& watched) {
        auto* preview = static_cast<PreviewWindow*>(openedByKey(state, *watched, "ctrl+w", ToolWindow::Preview));
        if (!preview)
            return;
        measure(state, *watched, wholeScreen(),
                [&] { return watched->ping->click(middleOf(*preview->bar().tool(PreviewTool::Print).widget())); });
        preview->close();
        watched->ping->awaitSettled(OutsidePing::now());
    });
}

void PrinterName(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (auto _ : state) {
        auto watched = watchedWindow(state);
        if (!watched)
            break;
        auto* setup = static_cast<PageSetupWindow*>(openedByKey(state, *watched, "ctrl+u", ToolWindow::PageSetup));
        if (!setup)
            break;
        QComboBox& box = setup->printerBox();
        watched->ping->click(middleOf(*box.lineEdit()));
        box.clearEditText();
        watched->ping->awaitSettled(OutsidePing::now());
        measure(state, *watched, frameOf(*setup), [&] { return watched->ping->type("mozhou-pdf", 150); });
        if (box.currentText() != u"mozhou-pdf")
            state.SkipWithError("the name did not reach 打印机");
    }
    QDir::setCurrent(workingFolder);
}

void sizes(benchmark::internal::Benchmark* b, QList<int> defaults)
{
    for (const int megabytes : benchMegabytes(defaults))
        b->Arg(megabytes);
}

} // namespace

#define STALL_CASE(name) BENCHMARK(name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

STALL_CASE(FirstPaint);
STALL_CASE(Open)->Apply([](auto* b) { sizes(b, {200}); });
STALL_CASE(FirstKey)->Apply([](auto* b) { sizes(b, {10, 50, 200}); });
STALL_CASE(CopyAndPasteOut)->Apply([](auto* b) {
    for (const int megabytes : benchMegabytes({10, 50, 200}))
        b->Args({megabytes, 0, 0});
    for (const int megabytes : benchMegabytes({10, 50}))
        b->Args({megabytes, 1, 0});
    for (const int megabytes : benchMegabytes({50, 200}))
        b->Args({megabytes, 0, 1});
    for (const int megabytes : benchMegabytes({50}))
        b->Args({megabytes, 1, 1});
});
// Arguments: megabytes, Ctrl+A first, the tool (删段首空格, 删多余空行, GBK简->BIG5, GBK简->GBK繁), formatted.
STALL_CASE(WholeTextTool)->Apply([](auto* b) {
    for (const int megabytes : benchMegabytes({50, 200}))
        for (const int selected : {0, 1})
            b->Args({megabytes, selected, 0, 0});
    for (const int megabytes : benchMegabytes({200}))
        for (const int tool : {1, 2})
            b->Args({megabytes, 0, tool, 0});
    for (const int megabytes : benchMegabytes({10, 50, 200}))
        for (const int formatted : {0, 1})
            b->Args({megabytes, 0, 3, formatted});
    for (const int megabytes : benchMegabytes({10, 50}))
        b->Args({megabytes, 0, 0, 1});
});
STALL_CASE(FormatSelection)->Apply([](auto* b) { sizes(b, {50, 200}); });
STALL_CASE(FindAll)->Apply([](auto* b) { sizes(b, {200}); });
STALL_CASE(Save)->Apply([](auto* b) { sizes(b, {200}); });
STALL_CASE(SaveAsRtf)->Apply([](auto* b) { sizes(b, {50}); });
STALL_CASE(Preview)->Apply([](auto* b) { sizes(b, {50, 200}); });
STALL_CASE(PreviewParagraph)->Arg(1)->Arg(3)->Arg(6);
STALL_CASE(PrintFromPreview)->Apply([](auto* b) { sizes(b, {50}); });
STALL_CASE(PrintParagraph)->Arg(1);
STALL_CASE(PrinterName);
