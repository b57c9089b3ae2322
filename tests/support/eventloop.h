#pragma once
// Whether the window's event loop went on while some work ran: work done aside or in slices lets
// a timer of this thread fire meanwhile; work done at one go in the window's thread does not.

#include <QTimer>

template <class Work>
bool eventLoopTurnsDuring(Work&& work)
{
    int turns = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&turns] { ++turns; });
    tick.start();
    work();
    tick.stop();
    return turns > 0;
}
