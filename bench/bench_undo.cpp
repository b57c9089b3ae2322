// The undo history while typing into a large document through the window, against typing into a
// bare rich-text control with the same document in the same run: time per typed character, the
// history's growth, and undo and redo against the edit they take back.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/richtextbox.h"
#include "support/benchtexts.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int TypedCharacters = 200;
constexpr qsizetype PasteCharacters = 500'000; // 1 MB of UTF-16

long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The document: the 10 MB lines, as many times over as asked.
QString documentText(int copies)
{
    QString text;
    text.reserve(TenMegabyteChineseLines().size() * copies);
    for (int i = 0; i < copies; ++i)
        text += TenMegabyteChineseLines();
    return text;
}

// Lets the control lay out and paint what it still has to, as the event loop would between keys.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void load(RichTextBox& box, const QString& text)
{
    box.setText(text);
    box.setSelStart(box.TextLength() / 2);
    box.setFocus();
    settle();
}

void typeOneCharacter(RichTextBox& box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("字"));
    QApplication::sendEvent(&box, &press);
    QApplication::processEvents();
}

// Nanoseconds per character, typing one key at a time with the event loop running between keys.
// The first key after the text was set is not timed: the window's copy of the text, shared until
// then with whoever set it, is copied once there (firstKeyNanoseconds).
double typeCharacters(RichTextBox& box, double* firstKeyNanoseconds = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    typeOneCharacter(box);
    if (firstKeyNanoseconds)
        *firstKeyNanoseconds = double(timer.nsecsElapsed());
    timer.restart();
    for (int i = 1; i < TypedCharacters; ++i)
        typeOneCharacter(box);
    return double(timer.nsecsElapsed()) / (TypedCharacters - 1);
}

template <typename Action>
double nanoseconds(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    QApplication::processEvents();
    return double(timer.nsecsElapsed());
}

void BM_TypingIntoALargeDocument(benchmark::State& state)
{
    const QString text = documentText(int(state.range(0)));
    for (auto _ : state) {
        auto form = std::make_unique<MainWindow>();
        form->Show();
        settle();

        double bare = 0;
        {
            RichTextBox box;
            box.resize(form->editor().size());
            box.show();
            load(box, text);
            bare = typeCharacters(box);
        }

        RichTextBox& editor = form->editor();
        const UndoHistory& history = form->document().history();
        load(editor, text);
        const qsizetype historyBefore = history.memoryBytes();
        const long residentBefore = residentBytes();
        double firstKey = 0;
        const double typed = typeCharacters(editor, &firstKey);
        state.counters["first_key_ms"] = firstKey / 1e6;
        state.counters["history_bytes_per_char"] = double(history.memoryBytes() - historyBefore) / TypedCharacters;
        state.counters["resident_bytes_per_char"] = double(residentBytes() - residentBefore) / TypedCharacters;
        state.counters["bare_ms_per_char"] = bare / 1e6;
        state.counters["window_ms_per_char"] = typed / 1e6;
        state.counters["typing_ratio"] = typed / bare;

        const double undoChar = nanoseconds([&] { form->document().undo(); });
        const double redoChar = nanoseconds([&] { form->document().redo(); });
        state.counters["undo_char_ratio"] = undoChar / typed;
        state.counters["redo_char_ratio"] = redoChar / typed;

        QApplication::clipboard()->setText(TenMegabyteChineseLines().left(PasteCharacters));
        const double paste = nanoseconds([&] { editor.Paste(); });
        const double undoPaste = nanoseconds([&] { form->document().undo(); });
        const double redoPaste = nanoseconds([&] { form->document().redo(); });
        state.counters["paste_ms"] = paste / 1e6;
        state.counters["undo_paste_ratio"] = undoPaste / paste;
        state.counters["redo_paste_ratio"] = redoPaste / paste;
        state.counters["text_ok"] = editor.TextLength() == text.size() + TypedCharacters + PasteCharacters;
    }
}
BENCHMARK(BM_TypingIntoALargeDocument)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// Gives the document formats: every 20th line bold, every 30th centred, a picture at the top.
void format(RichTextBox& editor, const QString& text)
{
    qsizetype line = 0;
    for (qsizetype at = 0; at < text.size(); ++line) {
        qsizetype end = text.indexOf(u'\r', at);
        if (end < 0)
            end = text.size();
        if (line % 20 == 0 || line % 30 == 0) {
            editor.setSelStart(int(at));
            editor.setSelLength(int(end - at));
            if (line % 20 == 0)
                editor.setSelBold(true);
            if (line % 30 == 0)
                editor.setSelAlignment(ParagraphAlignment::Centre);
        }
        at = end + 2;
    }
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    editor.setSelStart(0);
    editor.insertPicture(picture);
    editor.setSelStart(0);
}

// Lets what was let go aside go, as a second of the event loop would.
void settleAside()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000) {
        QApplication::processEvents();
        usleep(10'000);
    }
}

// The peak of the resident set since the last reset of it.
long peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() * 1024;
    return 0;
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// One whole-text command on a long document through the window, and its undo: what the step holds
// (the history's count, the resident growth and its peak, against the document's text in UTF-16)
// and the time of the command and of its undo against building the document once in the same run.
// Compared across versions of the program on the same machine.
// Arg 0: the document, 0 the 10 MB of lines as an RTF file opens them (a font on every character,
// every 20th line bold, every 30th centred, a picture), 1 five times them, plain.
// Arg 1: the command, 0 加空行, 1 GBK简->GBK繁.
void BM_UndoRecordOfAWholeTextCommand(benchmark::State& state)
{
    const bool formatted = state.range(0) == 0;
    const ToolId tool = state.range(1) == 0 ? ToolId::AddBlankLinesBetween : ToolId::GbkSimplifiedToTraditional;
    const QString text = documentText(formatted ? 1 : 5);
    for (auto _ : state) {
        auto form = std::make_unique<MainWindow>();
        form->Show();
        settle();
        RichTextBox& editor = form->editor();
        const UndoHistory& history = form->document().history();
        const double build = nanoseconds([&] { editor.setText(text); });
        if (formatted) {
            editor.setSelStart(0);
            editor.setSelLength(editor.TextLength());
            editor.setSelFontName(QStringLiteral("宋体"));
            format(editor, text);
        }
        form->document().clearHistory();
        form->document().takeBaseRecord();
        settle();
        const QString before = editor.Text();
        const qsizetype historyBefore = history.memoryBytes();
        const long residentBefore = residentBytes();
        resetPeakResident();
        const double command = nanoseconds([&] { form->runCommand(tool); });
        settleAside();
        const double textMegabytes = double(text.size()) * 2 / (1 << 20);
        state.counters["record_history_mb"] = double(history.memoryBytes() - historyBefore) / (1 << 20);
        state.counters["record_resident_mb"] = double(residentBytes() - residentBefore) / (1 << 20);
        state.counters["peak_resident_mb"] = double(peakResidentBytes() - residentBefore) / (1 << 20);
        state.counters["resident_per_text"] = double(residentBytes() - residentBefore) / (1 << 20) / textMegabytes;
        state.counters["command_ms"] = command / 1e6;
        state.counters["command_per_build"] = command / build;
        const double undo = nanoseconds([&] { form->document().undo(); });
        state.counters["undo_ms"] = undo / 1e6;
        state.counters["undo_per_build"] = undo / build;
        state.counters["text_ok"] = editor.Text() == before;
    }
}
BENCHMARK(BM_UndoRecordOfAWholeTextCommand)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 粗体 and 居中 over the whole of a long document through the window, against the same change on a
// bare rich-text control with the same document in the same run: what the format step's undo
// record holds, and the time of the step and of its undo and redo against the bare change.
// Arg 0: the 10 MB of lines with formats and a picture; arg 1: five times them, plain.
void BM_UndoRecordOfAFormatStep(benchmark::State& state)
{
    const bool formatted = state.range(0) == 0;
    const QString text = documentText(formatted ? 1 : 5);
    const auto prepare = [&](RichTextBox& box) {
        box.setText(text);
        if (formatted)
            format(box, text);
        box.setSelStart(0);
        box.setSelLength(box.TextLength());
        settle();
    };
    for (auto _ : state) {
        double bareBold = 0;
        double bareCentre = 0;
        {
            RichTextBox box;
            box.show();
            prepare(box);
            bareBold = nanoseconds([&] { box.setSelBold(true); });
            bareCentre = nanoseconds([&] { box.setSelAlignment(ParagraphAlignment::Centre); });
        }
        auto form = std::make_unique<MainWindow>();
        form->Show();
        settle();
        RichTextBox& editor = form->editor();
        const UndoHistory& history = form->document().history();
        prepare(editor);
        const qsizetype historyBefore = history.memoryBytes();
        const double bold = nanoseconds([&] { form->runCommand(ToolId::Bold); });
        state.counters["bold_record_kb"] = double(history.memoryBytes() - historyBefore) / 1024;
        state.counters["bold_ratio"] = bold / bareBold;
        const double undo = nanoseconds([&] { form->document().undo(); });
        const double redo = nanoseconds([&] { form->document().redo(); });
        state.counters["undo_bold_ratio"] = undo / bareBold;
        state.counters["redo_bold_ratio"] = redo / bareBold;
        editor.setSelStart(0);
        editor.setSelLength(editor.TextLength());
        settle();
        const qsizetype centreBefore = history.memoryBytes();
        const double centre = nanoseconds([&] { form->runCommand(ToolId::Centre); });
        state.counters["centre_record_kb"] = double(history.memoryBytes() - centreBefore) / 1024;
        state.counters["centre_ratio"] = centre / bareCentre;
        state.counters["undo_centre_ratio"] = nanoseconds([&] { form->document().undo(); }) / bareCentre;
        state.counters["bare_bold_ms"] = bareBold / 1e6;
        state.counters["text_ok"] = editor.Text() == (formatted ? QString(text).prepend(QChar(0xFFFC)) : text);
    }
}
BENCHMARK(BM_UndoRecordOfAFormatStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
