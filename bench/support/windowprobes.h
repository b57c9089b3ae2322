#pragma once
// What a user of a window meets, measured from inside it: how long the event loop stood still,
// how much memory the process holds, how long a key takes until its effect is painted.

#include <QElapsedTimer>
#include <QTimer>

class QTextEdit;
class QPlainTextEdit;
class QWidget;

// The longest time the event loop went without running a 5 ms timer.
class StallMeter {
public:
    StallMeter();
    void start();
    qint64 stop();

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// Resident memory in MiB once freed memory went back to the system.
double ResidentMegabytes();
// The most resident memory since the last ResetPeakResident, in MiB.
double PeakResidentMegabytes();
void ResetPeakResident();

// Lets everything pending run: layout, painting, queued work.
void Settle();

// Ctrl+End sent to the widget, until its effect is painted; milliseconds.
qint64 PressCtrlEnd(QWidget& target, QWidget& painted);
