// Replace all from the find window on large documents, whole command: the search, the
// write-back, the confirmation and leaving the paper modes. The figures to compare are the
// command against setting the same text alone, and the command at ten times the matches.
// 全文查找 from the find window on 1 MB of text (its size in code page 936), against the bare
// control finding every match with its own Find, one after the other (find_all_ratio); beside it
// how many undo records the command left (undo_records: none).
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "support/benchtexts.h"
#include "support/benchwindow.h"
#include "support/manualtext.h"

#include "conversion/codepage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

MainWindow& window() { return benchWindow(); }

// The 10 MB of Chinese lines cut to the given number of lines; every matchEvery-th line starts
// with the word "x".
QString textWithMatches(int lines, int matchEvery)
{
    const QStringList all = TenMegabyteChineseLines().split(QStringLiteral("\r\n"));
    QString text;
    for (int i = 0; i < lines; ++i) {
        if (i % matchEvery == 0)
            text += QStringLiteral("x ");
        text += all.at(i % all.size());
        text += QStringLiteral("\r\n");
    }
    return text;
}

void ReplaceAllCommand(benchmark::State& state)
{
    const QString text = textWithMatches(int(state.range(0)), int(state.range(1)));
    MainWindow& form = window();
    form.runCommand(ToolId::ReplaceAll);
    QWidget* finder = form.toolWindow(ToolWindow::Find);
    finder->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(QStringLiteral("x"));
    finder->findChild<QLineEdit*>(QStringLiteral("replaceBox"))->setText(QStringLiteral("xy"));
    auto* replaceAll = finder->findChild<QPushButton*>(QStringLiteral("replaceAllButton"));
    for (auto _ : state) {
        state.PauseTiming();
        form.editor().setText(text);
        state.ResumeTiming();
        replaceAll->click();
    }
    if (form.editor().TextLength() != text.size() + state.range(0) / state.range(1))
        state.SkipWithError("not every match was replaced");
    state.counters["matches"] = double(state.range(0) / state.range(1));
}

// The floor: writing the replaced text into the editor without any search.
void SetTextReference(benchmark::State& state)
{
    const QString text = textWithMatches(int(state.range(0)), int(state.range(1)));
    RichTextBox& editor = window().editor();
    for (auto _ : state)
        editor.setText(text);
}

// The manual's prose, searched for the space; or 500,000 times 的, searched for 的.
enum class FindAllText { Prose, OneCharacter };

QString findAllText(FindAllText kind)
{
    if (kind == FindAllText::OneCharacter)
        return QString(500'000, u'的');
    QFile file(ChineseManualFile(1));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Cp936::decode(file.readAll());
}

void FindAllCommand(benchmark::State& state)
{
    const auto kind = FindAllText(state.range(0));
    const QString text = findAllText(kind);
    if (text.isEmpty()) {
        state.SkipWithError("manpages-zh is not installed");
        return;
    }
    const QString what = kind == FindAllText::OneCharacter ? QStringLiteral("的") : QStringLiteral(" ");
    MainWindow& form = window();
    form.runCommand(ToolId::Find);
    QWidget* finder = form.toolWindow(ToolWindow::Find);
    finder->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(what);
    auto* findAll = finder->findChild<QPushButton*>(QStringLiteral("findAllButton"));
    for (auto _ : state) {
        form.editor().setText(text);
        QApplication::processEvents();
        const qsizetype records = form.document().history().undoRecords().size();

        RichTextBox bare;
        bare.setText(text);
        QElapsedTimer clock;
        clock.start();
        int matches = 0;
        bare.setSelStart(0);
        while (bare.Find(what) >= 0) {
            ++matches;
            bare.setSelStart(bare.SelStart() + bare.SelLength());
        }
        const double anchor = clock.nsecsElapsed() / 1e9;

        clock.restart();
        findAll->click();
        QApplication::processEvents();
        const double command = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(command);
        state.counters["matches"] = matches;
        state.counters["find_all_s"] = command;
        state.counters["bare_find_s"] = anchor;
        state.counters["find_all_ratio"] = command / anchor;
        state.counters["undo_records"] = double(form.document().history().undoRecords().size() - records);
    }
    finder->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

BENCHMARK(FindAllCommand)
    ->Arg(int(FindAllText::Prose))
    ->Arg(int(FindAllText::OneCharacter))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 100,000 lines: 10 MB in code page 936.
BENCHMARK(SetTextReference)->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReplaceAllCommand)
    ->Args({100000, 10})
    ->Args({100000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
