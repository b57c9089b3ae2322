#pragma once
// How long a window takes to answer, measured from outside its process: windowping
// (bench/outside/windowping.cpp), a second client of the X display, sends the window a
// _NET_WM_PING every 20 ms and reports when each answer came. Qt answers pings on the window's
// thread, so the longest answer is the longest time the window stood still, whatever the program
// measures of itself. The pinger also pastes, as another program would, what the window put on
// the clipboard; presses keys and clicks through the X server, as a user does; and tells when
// anything was drawn where on the screen, so that an operation is timed until its result is on
// view.
//
// Needs the xcb platform (a real X display); the event loop runs while the answers are awaited.

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QTimer>
#include <functional>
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

    // Presses a key (as ctrl+a, Return, F5), types a text of keys that many milliseconds apart,
    // or clicks at a point of the screen, through the X server; the events it brought are
    // handled meanwhile, and the moment of the first press is given.
    qint64 press(const QByteArray& key);
    qint64 type(const QByteArray& text, int intervalMs);
    qint64 click(QPoint onScreen);

    // Lets the window go on until `done` is true; false when the pinger is gone first.
    bool until(const std::function<bool()>& done);
    // Lets the window go on until nothing was drawn on the screen for `quietMs` milliseconds
    // while its thread was free to draw; the moment of the last drawing, or `from` when none.
    qint64 awaitSettled(qint64 from, int quietMs = 1000);
    // The moments between from and to at which something was drawn across the rectangle of the
    // screen, or within it.
    enum class Drawing { Across, Within };
    std::vector<qint64> drawnIn(const QRect& where, qint64 from, qint64 to, Drawing drawing = Drawing::Across) const;
    // The stretches between from and to in which the window's thread was held by work of its own
    // (a command, a paint) while the series waited.
    std::vector<std::pair<qint64, qint64>> heldIn(qint64 from, qint64 to) const;

private:
    void readLines();
    void handleEvents();
    template <typename Done>
    bool await(Done done);
    qint64 sent(const QByteArray& command);

    QProcess process_;
    QTimer wake_;
    std::vector<std::pair<qint64, qint64>> pongs_; // sent, answered
    std::optional<Pasted> pasted_;
    std::optional<qint64> sent_;
    std::vector<std::pair<qint64, QRect>> drawn_;
    std::vector<std::pair<qint64, qint64>> held_;
};

// An operation as the outside saw it, from its first press until its result was on view and the
// window settled.
struct SeenFromOutside {
    double answerMs = 0; // the longest answer to a ping meanwhile
    double onViewMs = 0; // until the last drawing in the rectangle of its result
    double stripStillMs = 0; // the longest stretch of its work with the progress strip standing
};

// What the pinger saw of the operation begun at `pressed`: its result is what is drawn in `result`,
// the progress strip stands in `strip`.
SeenFromOutside seenFromOutside(OutsidePing& ping, qint64 pressed, const QRect& result, const QRect& strip);
