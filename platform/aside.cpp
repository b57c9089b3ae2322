#include "platform/aside.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

constexpr int MeanwhileMilliseconds = 30;

thread_local int worksUnderWay = 0;

// Counts, while in scope, one piece of work under way.
struct UnderWay {
    UnderWay() { ++worksUnderWay; }
    ~UnderWay() { --worksUnderWay; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

} // namespace

void waitAside(const std::function<void()>& work, const std::function<void()>& meanwhile)
{
    // Without an application there is no event loop to go on with: the work is simply waited for.
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop wait;
    QObject::connect(worker.get(), &QThread::finished, &wait, &QEventLoop::quit);
    QTimer tick;
    if (meanwhile) {
        QObject::connect(&tick, &QTimer::timeout, &wait, meanwhile);
        tick.start(MeanwhileMilliseconds);
    }
    const UnderWay underWay;
    worker->start();
    // A thread that cannot be started (no room left for its stack): the work runs here, as a wait
    // for a thread that never runs would never end.
    if (!worker->isRunning() && !worker->isFinished()) {
        work();
        return;
    }
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
}

void letWindowGoOn()
{
    const UnderWay underWay;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool workUnderWay() { return worksUnderWay > 0; }
