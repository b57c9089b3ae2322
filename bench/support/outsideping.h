#pragma once
// How long a window takes to answer, measured from outside its process: windowping
// (bench/outside/windowping.cpp), a second client of the X display, sends the window a
// _NET_WM_PING every 20 ms and reports when each answer came. Qt answers pings on the window's
// thread, so the longest answer is the longest time the window stood still, whatever the program
// measures of itself. The pinger also pastes, as another program would, what the window put on
// the clipboard.
//
// Needs the xcb platform (a real X display); the event loop runs while the answers are awaited.

#include "support/windowprobes.h"

#include <QByteArray>
#include <QProcess>
#include <optional>
#include <vector>

class QWidget;

class OutsidePing {
public:
    // Starts pinging the window; isRunning() is false without an X display or the pinger.
    explicit OutsidePing(QWidget& window);
    ~OutsidePing();
    OutsidePing(const OutsidePing&) = delete;
    OutsidePing& operator=(const OutsidePing&) = delete;

    bool isRunning() const;

    // Nanoseconds on the clock the pinger's reports use (CLOCK_MONOTONIC).
    static qint64 now();

    // The longest answer, in milliseconds, to the pings that were out at any moment between from
    // and to; waits until the pinger has an answer to a ping sent after `to`.
    double longestAnswerMs(qint64 from, qint64 to);
    // The longest answer while the window stays idle for this long.
    double idleAnswerMs(int milliseconds);

    struct Pasted {
        qint64 bytes = -1; // -1: the owner of the clipboard refused
        QByteArray hash; // FNV-1a of the bytes, 16 hexadecimal digits
        qint64 startNs = 0;
        qint64 endNs = 0;
    };
    // Pastes the clipboard in the target (UTF8_STRING, text/html…) as another program does.
    Pasted paste(const QByteArray& target);

    // The FNV-1a hash of bytes as the pinger writes it.
    static QByteArray hashOf(const QByteArray& bytes);

private:
    void readLines();
    template <typename Done>
    bool await(Done done);

    QProcess process_;
    std::vector<std::pair<qint64, qint64>> pongs_; // sent, answered
    std::optional<Pasted> pasted_;
};

// An operation as the pinger saw it: the longest answer while it ran, and how long it ran.
struct OutsideStall {
    double answerMs = 0;
    double wholeMs = 0;
};

// Runs the operation and lets the events it left be handled; what the pinger saw meanwhile.
template <typename Operation>
OutsideStall measuredFromOutside(OutsidePing& ping, Operation operation)
{
    const qint64 from = OutsidePing::now();
    operation();
    Settle();
    const qint64 to = OutsidePing::now();
    return {ping.longestAnswerMs(from, to), double(to - from) / 1e6};
}
