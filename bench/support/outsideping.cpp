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

} // namespace

OutsidePing::OutsidePing(QWidget& window)
{
    if (QGuiApplication::platformName() != u"xcb")
        return;
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readLines(); });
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
    }
}

template <typename Done>
bool OutsidePing::await(Done done)
{
    const QDeadlineTimer deadline(AwaitMilliseconds);
    while (!done()) {
        if (process_.state() != QProcess::Running || deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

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
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
