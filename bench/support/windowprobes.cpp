#include "windowprobes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <malloc.h>

StallMeter::StallMeter()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
}

void StallMeter::start()
{
    longest_ = 0;
    since_.start();
    timer_.start();
}

qint64 StallMeter::stop()
{
    timer_.stop();
    return std::max(longest_, since_.elapsed());
}

namespace {

double statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

} // namespace

double ResidentMegabytes()
{
    malloc_trim(0);
    return statusMegabytes("VmRSS:");
}

double PeakResidentMegabytes() { return statusMegabytes("VmHWM:"); }

void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

qint64 PressCtrlEnd(QWidget& target, QWidget& painted)
{
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&target, &press);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&painted))
        area->viewport()->repaint();
    else
        painted.repaint();
    Settle();
    return clock.elapsed();
}
