#include "support/outsideping.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <ctime>

namespace {

// Long enough for any answer the series meets; a pinger that says nothing for this long is gone.
constexpr int AwaitMilliseconds = 600'000;
// A wait for events wakes at least this often; one that lasts far longer ran work of the window's
// thread, a command or a paint.
constexpr int WakeMilliseconds = 5;
constexpr qint64 HeldNs = 30'000'000;

} // namespace

OutsidePing::OutsidePing(QWidget& window)
{
    if (QGuiApplication::platformName() != u"xcb")
        return;
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readLines(); });
    wake_.start(WakeMilliseconds);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(MOZHOU_WINDOWPING), {QString::number(window.winId())});
    process_.waitForStarted();
    // The first answer tells that the pinger reached the window.
    await([this] { return !pongs_.empty(); });
}

OutsidePing::~OutsidePing()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.write("quit\n");
    if (!process_.waitForFinished(5000))
        process_.kill();
}

bool OutsidePing::isRunning() const { return process_.state() == QProcess::Running && !pongs_.empty(); }

qint64 OutsidePing::now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

void OutsidePing::readLines()
{
    while (process_.canReadLine()) {
        const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
        if (words.value(0) == "pong" && words.size() == 3)
            pongs_.emplace_back(words[1].toLongLong(), words[2].toLongLong());
        else if (words.value(0) == "pasted" && words.size() == 6)
            pasted_ = Pasted{words[1].toLongLong(), words[2], words[4].toLongLong(), words[5].toLongLong()};
        else if (words.value(0) == "sent" && words.size() == 2)
            sent_ = words[1].toLongLong();
        else if (words.value(0) == "drawn" && words.size() == 6)
            drawn_.emplace_back(words[1].toLongLong(),
                                QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt()));
    }
}

void OutsidePing::handleEvents()
{
    const qint64 before = now();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 after = now();
    if (after - before > HeldNs)
        held_.emplace_back(before, after);
}

template <typename Done>
bool OutsidePing::await(Done done)
{
    const QDeadlineTimer deadline(AwaitMilliseconds);
    while (!done()) {
        if (process_.state() != QProcess::Running || deadline.hasExpired())
            return false;
        handleEvents();
    }
    return true;
}

bool OutsidePing::until(const std::function<bool()>& done) { return await(done); }

double OutsidePing::longestAnswerMs(qint64 from, qint64 to)
{
    if (!isRunning())
        return -1;
    // The window answers in order: an answer to a later ping means every earlier one is in.
    await([&] { return pongs_.back().first > to; });
    qint64 longest = 0;
    for (const auto& [sent, answered] : pongs_)
        if (sent <= to && answered >= from)
            longest = std::max(longest, answered - sent);
    return double(longest) / 1e6;
}

double OutsidePing::idleAnswerMs(int milliseconds)
{
    const qint64 from = now();
    QTimer::singleShot(milliseconds, [] {});
    const QDeadlineTimer idle(milliseconds);
    while (!idle.hasExpired())
        handleEvents();
    return longestAnswerMs(from, now());
}

OutsidePing::Pasted OutsidePing::paste(const QByteArray& target)
{
    pasted_.reset();
    process_.write("paste " + target + '\n');
    if (!await([this] { return pasted_.has_value(); }))
        return {};
    return *pasted_;
}

QByteArray OutsidePing::hashOf(const QByteArray& bytes)
{
    quint64 hash = 14695981039346656037ull;
    for (const char c : bytes)
        hash = (hash ^ quint8(c)) * 1099511628211ull;
    return QByteArray::number(hash, 16).rightJustified(16, '0');
}

qint64 OutsidePing::sent(const QByteArray& command)
{
    sent_.reset();
    process_.write(command + '\n');
    await([this] { return sent_.has_value(); });
    return sent_.value_or(now());
}

qint64 OutsidePing::press(const QByteArray& key) { return sent("key " + key); }

qint64 OutsidePing::type(const QByteArray& text, int intervalMs)
{
    return sent("type " + text + ' ' + QByteArray::number(intervalMs));
}

qint64 OutsidePing::click(QPoint onScreen)
{
    return sent("click " + QByteArray::number(onScreen.x()) + ' ' + QByteArray::number(onScreen.y()));
}

qint64 OutsidePing::awaitSettled(qint64 from, int quietMs)
{
    const qint64 quiet = qint64(quietMs) * 1'000'000;
    qint64 last = from;
    const QDeadlineTimer deadline(AwaitMilliseconds);
    while (isRunning() && !deadline.hasExpired()) {
        handleEvents();
        if (!drawn_.empty())
            last = std::max(last, drawn_.back().first);
        const qint64 free = held_.empty() ? 0 : held_.back().second;
        if (now() - std::max(last, free) >= quiet)
            break;
    }
    return last;
}

std::vector<qint64> OutsidePing::drawnIn(const QRect& where, qint64 from, qint64 to, Drawing drawing) const
{
    std::vector<qint64> times;
    for (const auto& [at, rect] : drawn_)
        if (at >= from && at <= to && (drawing == Drawing::Within ? where.contains(rect) : rect.intersects(where)))
            times.push_back(at);
    return times;
}

std::vector<std::pair<qint64, qint64>> OutsidePing::heldIn(qint64 from, qint64 to) const
{
    std::vector<std::pair<qint64, qint64>> stretches;
    for (const auto& [start, end] : held_)
        if (end > from && start < to)
            stretches.emplace_back(std::max(start, from), std::min(end, to));
    return stretches;
}

SeenFromOutside seenFromOutside(OutsidePing& ping, qint64 pressed, const QRect& result, const QRect& strip)
{
    const qint64 settled = ping.awaitSettled(pressed);
    const std::vector<qint64> results = ping.drawnIn(result, pressed, settled);
    const qint64 onView = results.empty() ? pressed : results.back();
    SeenFromOutside seen;
    seen.answerMs = ping.longestAnswerMs(pressed, settled);
    seen.onViewMs = double(onView - pressed) / 1e6;
    // The strip's fill is drawn inside its frame; what is drawn across it is the window below.
    qint64 still = 0;
    for (const auto& [start, end] : ping.heldIn(pressed, settled)) {
        qint64 previous = start;
        for (const qint64 at : ping.drawnIn(strip, start, end, OutsidePing::Drawing::Within)) {
            still = std::max(still, at - previous);
            previous = at;
        }
        still = std::max(still, end - previous);
    }
    seen.stripStillMs = double(still) / 1e6;
    return seen;
}
