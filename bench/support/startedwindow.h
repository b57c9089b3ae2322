#pragma once
// Main windows started as the program starts them, on large files of real Chinese text, for
// benchmarks that look at the window from outside: every question answered Yes, every file
// dialog given the file named, the completion sound silent, the program folder a temporary one.

#include "support/benchanswers.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class MainWindow;
namespace benchmark {
class State;
}

// The answers of every window started here.
BenchAnswers& startedWindowAnswers();

// The path of a file of about the given size (support/manualtext.h); nothing, with the
// benchmark skipped, when the manual pages are not installed.
std::optional<QString> benchFile(benchmark::State& state, int megabytes);

// The sizes in MB the size-bound benchmarks run at: MOZHOU_BENCH_MEGABYTES (as "10,50,200"), or
// the given ones.
QList<int> benchMegabytes(QList<int> defaults);

// A main window started as the program starts, with the file (if any) on its command line; what
// its start looked like from outside.
struct Start {
    std::unique_ptr<MainWindow> window;
    qint64 shownMs = -1; // until the window was on screen
    qint64 loadedMs = 0; // until the start had run and the events it left were handled
    int stripSteps = 0; // distinct fills the strip showed meanwhile
    qint64 firstFillMs = -1; // until the strip first showed a fill
};

Start startWindow(const QString& commandLine);

// Opens the file in the window with tOpen, until the events it left were handled.
void openInWindow(MainWindow& window, const QString& path);
