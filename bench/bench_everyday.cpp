// Everyday operations on large files of real Chinese text (support/manualtext.h), from the main
// window, each measured as the longest stall of its event loop (support/windowprobes.h): how long
// the window at worst neither repainted nor could have taken input. Beside it the operation's own
// time and the stall's share of it (stall_share: 1 is a window frozen throughout). Sizes 10 and
// 50 MB; MOZHOU_BENCH_MEGABYTES=10,50,200 runs others.
//   FindAll/N        全文查找 of 的: the first click, the tenth (tenth_stall_ms), one after a key
//                    typed at the start (after_key_stall_ms), and the memory the marks take after
//                    ten clicks against after one (marks_ten_over_one: 1 when they do not pile up).
//   Save/N/kind      tSave of the opened file: 0 plain text, 1 plain text over a file with a second
//                    name (written in place after a copy of its old content), 2 RTF.
//   FirstKey/N       the first key typed after the open.
//   NearAside/k      GBK简->GBK繁 and 删段首空格 on the whole of a text k characters off the size
//                    from which texts were once built aside (1 << 20): k = -1 and 1.
//   SelectAll/N/b    Ctrl+A in the opened file, then a caret move (move_stall_ms): the marks of
//                    the menus follow the selection's format. b = 1 sets one word bold first, so
//                    the document holds two formats and the selection's format must be looked for.
//   Preview/N        预览 of an N MB document, until the first page is on view (1 and 10 MB by
//                    default), and the memory the preview holds (preview_mb).
#include "app/mainwindow.h"
#include "platform/richtextbox.h"
#include "support/benchtexts.h"
#include "support/manualtext.h"
#include "support/startedwindow.h"
#include "support/windowprobes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

struct Stall {
    qint64 longestMs = 0;
    qint64 wholeMs = 0;
};

// The operation until the events it left were handled.
template <typename Operation>
Stall measured(Operation operation)
{
    Settle();
    StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    stalls.start();
    operation();
    Settle();
    return {stalls.stop(), clock.elapsed()};
}

void report(benchmark::State& state, const Stall& stall, const char* prefix = "")
{
    const std::string p = prefix;
    state.counters[p + "stall_ms"] = double(stall.longestMs);
    state.counters[p + "whole_ms"] = double(stall.wholeMs);
    state.counters[p + "stall_share"] = double(stall.longestMs) / double(std::max<qint64>(stall.wholeMs, 1));
}

// A window as the program starts it, with the file opened by 打开.
Start openedWindow(const QString& path)
{
    Start start = startWindow(QString());
    openInWindow(*start.window, path);
    return start;
}

// The N MB file copied into a folder of its own, where saves may write beside it.
struct OwnCopy {
    QTemporaryDir folder;
    QString path;
};

std::unique_ptr<OwnCopy> ownCopy(benchmark::State& state, const QString& name)
{
    const auto source = benchFile(state, int(state.range(0)));
    if (!source)
        return nullptr;
    auto copy = std::make_unique<OwnCopy>();
    copy->path = copy->folder.filePath(name);
    QFile::copy(*source, copy->path);
    return copy;
}

void FindAll(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        Start start = openedWindow(*path);
        MainWindow& window = *start.window;
        window.runCommand(ToolId::FindAll);
        QWidget* finder = window.toolWindow(ToolWindow::Find);
        finder->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(QStringLiteral("的"));
        auto* findAll = finder->findChild<QPushButton*>(QStringLiteral("findAllButton"));
        const double before = ResidentMegabytes();
        const Stall first = measured([&] { findAll->click(); });
        const double afterOne = ResidentMegabytes();
        for (int click = 2; click < 10; ++click)
            findAll->click();
        const Stall tenth = measured([&] { findAll->click(); });
        const double afterTen = ResidentMegabytes();
        // Once a key is typed at the start, the text is read whole again.
        window.editor().setSelStart(0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&window.editor(), &press);
        const Stall typed = measured([&] { findAll->click(); });
        state.SetIterationTime(double(first.wholeMs) / 1000);
        report(state, first);
        state.counters["tenth_stall_ms"] = double(tenth.longestMs);
        state.counters["tenth_whole_ms"] = double(tenth.wholeMs);
        state.counters["after_key_stall_ms"] = double(typed.longestMs);
        state.counters["marks_one_mb"] = afterOne - before;
        state.counters["marks_ten_mb"] = afterTen - before;
        state.counters["marks_ten_over_one"] = (afterTen - before) / std::max(afterOne - before, 0.5);
        state.counters["window_ten_over_one"] = afterTen / afterOne;
        finder->close();
    }
}

enum class SaveKind { Plain, PlainInPlace, Rtf };

void Save(benchmark::State& state)
{
    const auto kind = SaveKind(state.range(1));
    auto copy = ownCopy(state, QStringLiteral("text.txt"));
    if (!copy)
        return;
    for (auto _ : state) {
        Start start = openedWindow(copy->path);
        MainWindow& window = *start.window;
        if (kind == SaveKind::Rtf) {
            BenchAnswers& answers = startedWindowAnswers();
            answers.file = copy->folder.filePath(QStringLiteral("text.rtf"));
            answers.filterIndex = 2;
            window.runCommand(ToolId::SaveAs);
            answers.file.clear();
            answers.filterIndex = 1;
        }
        const QString secondName = copy->folder.filePath(QStringLiteral("second name"));
        if (kind == SaveKind::PlainInPlace)
            ::link(QFile::encodeName(copy->path).constData(), QFile::encodeName(secondName).constData());
        const Stall save = measured([&] { window.runCommand(ToolId::Save); });
        QFile::remove(secondName);
        state.SetIterationTime(double(save.wholeMs) / 1000);
        report(state, save);
    }
}

// A key as the keyboard gives it to the editor, with the repaint it asks for.
void pressKey(RichTextBox& editor, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&editor, &release);
    editor.viewport()->repaint();
}

void FirstKey(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        Start start = openedWindow(*path);
        MainWindow& window = *start.window;
        RichTextBox& editor = window.editor();
        editor.setFocus();
        const Stall key = measured([&] { pressKey(editor, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); });
        state.SetIterationTime(double(key.wholeMs) / 1000);
        report(state, key);
        const Stall second = measured([&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
            QApplication::sendEvent(&editor, &press);
            editor.viewport()->repaint();
        });
        state.counters["second_key_ms"] = double(second.longestMs);
    }
}

// The mixed text cut at a character count.
QString textOfLength(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += TenMegabyteMixedText();
    text.truncate(length);
    return text;
}

void NearAside(benchmark::State& state)
{
    const QString text = textOfLength(RichTextBox::LargeText + state.range(0));
    for (auto _ : state) {
        Start start = startWindow(QString());
        MainWindow& window = *start.window;
        window.editor().setText(text);
        const Stall traditional = measured([&] { window.runCommand(ToolId::GbkSimplifiedToTraditional); });
        window.editor().setText(text);
        const Stall wide = measured([&] { window.runCommand(ToolId::DeleteLeadingSpaces); });
        state.SetIterationTime(double(traditional.wholeMs) / 1000);
        report(state, traditional);
        report(state, wide, "wide_");
    }
}

void SelectAll(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        Start start = openedWindow(*path);
        MainWindow& window = *start.window;
        RichTextBox& editor = window.editor();
        editor.setFocus();
        if (state.range(1) != 0) {
            editor.setSelStart(editor.TextLength() / 2);
            editor.setSelLength(2);
            editor.setSelBold(true);
            editor.setSelStart(0);
            Settle();
        }
        const Stall all = measured([&] { pressKey(editor, Qt::Key_A, Qt::ControlModifier); });
        const Stall move = measured([&] { pressKey(editor, Qt::Key_Right, Qt::NoModifier); });
        state.SetIterationTime(double(all.wholeMs) / 1000);
        report(state, all);
        report(state, move, "move_");
    }
}

void Preview(benchmark::State& state)
{
    const auto path = benchFile(state, int(state.range(0)));
    if (!path)
        return;
    for (auto _ : state) {
        Start start = openedWindow(*path);
        MainWindow& window = *start.window;
        const double before = ResidentMegabytes();
        const Stall preview = measured([&] { window.runCommand(ToolId::Preview); });
        state.SetIterationTime(double(preview.wholeMs) / 1000);
        report(state, preview);
        state.counters["preview_mb"] = ResidentMegabytes() - before;
        window.toolWindow(ToolWindow::Preview)->close();
    }
}

void sizes(benchmark::internal::Benchmark* b, QList<int> defaults)
{
    for (const int megabytes : benchMegabytes(defaults))
        b->Arg(megabytes);
}

} // namespace

BENCHMARK(FindAll)->Apply([](auto* b) {
                      sizes(b, {10, 50});
                  }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(Save)
    ->Apply([](auto* b) {
        for (const int megabytes : benchMegabytes({10, 50}))
            for (const SaveKind kind : {SaveKind::Plain, SaveKind::PlainInPlace, SaveKind::Rtf})
                b->Args({megabytes, int(kind)});
    }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(FirstKey)->Apply([](auto* b) {
                       sizes(b, {10, 50});
                   }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(NearAside)->Arg(-1)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SelectAll)
    ->Apply([](auto* b) {
        for (const int megabytes : benchMegabytes({10, 50}))
            for (const int bold : {0, 1})
                b->Args({megabytes, bold});
    }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
BENCHMARK(Preview)->Apply([](auto* b) {
                      sizes(b, {1, 10});
                  }) -> Iterations(1) -> UseManualTime() -> Unit(benchmark::kSecond);
