#include "platform/aside.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {
constexpr int MeanwhileMilliseconds = 30;
}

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
    worker->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
}
