/*
 * Keeps one evaluation's bounds. checkTime measures time since construction against the
 * environment's limit and calls its pause at most every PauseMilliseconds. String and array
 * reservations become byte counts added to built_, which fails once it passes MaxBuiltBytes. now
 * reads the clock once.
 */
#include "context.h"

#include "value.h"

namespace Evaluator {

namespace {
constexpr qint64 PauseMilliseconds = 30;
} // namespace

Context::Context(const Environment& environment) : environment_(environment) { running_.start(); }

void Context::checkTime()
{
    const qint64 elapsed = running_.elapsed();
    if (elapsed >= environment_.timeLimit.count())
        fail(RunTimeError::TimeLimit);
    if (environment_.pause && elapsed - lastPause_ >= PauseMilliseconds) {
        environment_.pause();
        // The timer is read again after the pause, so time spent pausing does not shorten the next
        // interval.
        lastPause_ = running_.elapsed();
    }
}

void Context::reserveString(qint64 characters) { extendString(characters, characters); }

void Context::extendString(qint64 characters, qint64 added)
{
    if (characters > MaxStringLength)
        fail(RunTimeError::OutOfStringSpace);
    // The length limit uses the full length, but the byte budget counts only the growth;
    // reserveString passes the same value for both.
    reserveBytes(added * qint64(sizeof(char16_t)), RunTimeError::OutOfStringSpace);
}

void Context::reserveArray(qint64 elements) { extendArray(elements, elements); }

void Context::extendArray(qint64 elements, qint64 added)
{
    if (elements > MaxArrayLength)
        fail(RunTimeError::OutOfMemory);
    reserveBytes(added * qint64(sizeof(Value)), RunTimeError::OutOfMemory);
}

void Context::reserveBytes(qint64 bytes, int failure)
{
    // built_ only ever grows, so strings and arrays that were let go still count: the bound is on
    // everything built.
    built_ += bytes;
    if (built_ > MaxBuiltBytes)
        fail(failure);
}

const QDateTime& Context::now()
{
    // Uses the environment's clock when one is given, otherwise the current time.
    if (!now_)
        now_ = environment_.clock ? environment_.clock() : QDateTime::currentDateTime();
    return *now_;
}

} // namespace Evaluator
