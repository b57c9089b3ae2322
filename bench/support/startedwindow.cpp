#include "support/startedwindow.h"

#include "app/mainwindow.h"
#include "platform/programfolder.h"
#include "platform/prompt.h"
#include "platform/sound.h"
#include "support/manualtext.h"
#include "support/windowprobes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <set>

BenchAnswers& startedWindowAnswers()
{
    static BenchAnswers* prompts = [] {
        static QTemporaryDir programFolder;
        static Silence silence;
        overrideProgramFolder(programFolder.path());
        setSoundOutput(&silence);
        auto* made = new BenchAnswers;
        setPromptResponder(made);
        return made;
    }();
    return *prompts;
}

std::optional<QString> benchFile(benchmark::State& state, int megabytes)
{
    const QString path = ChineseManualFile(megabytes);
    if (path.isEmpty()) {
        state.SkipWithError("manpages-zh is not installed");
        return std::nullopt;
    }
    return path;
}

QList<int> benchMegabytes(QList<int> defaults)
{
    const QString asked = qEnvironmentVariable("MOZHOU_BENCH_MEGABYTES");
    if (asked.isEmpty())
        return defaults;
    QList<int> sizes;
    for (const QString& size : asked.split(u','))
        if (const int megabytes = size.trimmed().toInt(); megabytes > 0)
            sizes << megabytes;
    return sizes;
}

Start startWindow(const QString& commandLine)
{
    startedWindowAnswers();
    Start start;
    QElapsedTimer clock;
    std::set<int> fills;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        MainWindow* w = start.window.get();
        if (!w)
            return;
        if (start.shownMs < 0 && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            start.shownMs = clock.elapsed();
        if (const auto* frame = w->findChild<QFrame*>(QStringLiteral("progressStrip")); frame && frame->isVisible())
            for (const QWidget* fill : frame->findChildren<QWidget*>()) {
                fills.insert(fill->width());
                if (fill->width() > 0 && start.firstFillMs < 0)
                    start.firstFillMs = clock.elapsed();
            }
    });
    probe.start();
    clock.start();
    start.window = std::make_unique<MainWindow>(commandLine);
    start.window->Show();
    while (start.shownMs < 0)
        QApplication::processEvents();
    Settle();
    start.loadedMs = clock.elapsed();
    start.stripSteps = int(fills.size());
    return start;
}

void openInWindow(MainWindow& window, const QString& path)
{
    startedWindowAnswers().file = path;
    window.runCommand(ToolId::Open);
    Settle();
    startedWindowAnswers().file.clear();
}
