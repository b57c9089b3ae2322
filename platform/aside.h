#pragma once
// Work that takes seconds on millions of characters runs on a worker thread while the event loop
// goes on without user input: the window repaints, timers run, no click starts anything. The
// caller waits for the result as for a call; a failure of the work is thrown here. Every thread
// the program starts, starts here: where none can start (no room left for its stack), the work
// runs on the caller's thread instead. What runs aside is plain data (text, bytes, pictures,
// formats as values): Qt's documents, layouts and fonts share caches with the window's thread and
// stay there, where long work on them goes a slice at a time (WindowSlices).

#include <QElapsedTimer>
#include <QtGlobal>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

// What decides whether work runs aside is what it is expected to cost: the units it handles times
// what one unit costs. Work expected within AsideBudgetMilliseconds runs at once; longer work runs
// aside, where starting a thread and waiting for it costs far less than the work. The rates are
// nanoseconds per unit measured on the window's thread (bench_asiderates compares them with the
// machine it runs on) and rounded up well, so that a slower machine stays within the 100 ms a
// window may stand still.
inline constexpr double AsideBudgetMilliseconds = 10;

namespace WorkRate {
// Per character: a document built from plain text (pieces, paragraphs, index, layout estimates).
inline constexpr double Build = 250;
// Per character: a document taken apart.
inline constexpr double TearDown = 20;
// Per character: a text engine (converters, line steps, HZ, hexadecimal codes), the slowest.
inline constexpr double Engine = 200;
// Per character: a text read through (compared, copied).
inline constexpr double Scan = 4;
// Per character of both texts: the stretches where a rewritten text differs from its original.
inline constexpr double Compare = 40;
// Per character: a text searched for every match, letter case ignored.
inline constexpr double Search = 25;
// Per character: a text written in code page 936.
inline constexpr double Encode = 50;
// Per mark: a stretch found marked in the document.
inline constexpr double Mark = 1000;
// Per byte: memory given back to the system.
inline constexpr double Release = 0.25;
} // namespace WorkRate

// True when work expected to take this long passes the budget.
constexpr bool costsAside(double nanoseconds) { return nanoseconds > AsideBudgetMilliseconds * 1e6; }
// True when units at the rate (nanoseconds each) are expected to take longer than the budget.
constexpr bool costsAside(qint64 units, double nanosecondsPerUnit)
{
    return costsAside(double(units) * nanosecondsPerUnit);
}

// Starts work on a thread of its own and hands the thread over. Where no thread can start, the
// work has run here by the time this returns, and the thread handed over is none (not joinable).
std::thread threadAside(std::function<void()> work);

// Starts work on a thread that nobody waits for; where none can start, it runs here.
void goAside(std::function<void()> work);

// Qt paints large fills and converts large pictures with the threads of its global pool, and
// waits for ever for a thread of the pool it could not start: the pool's threads are started
// while there is room, and kept. Before the program's window paints; at most once.
void startPaintingThreads();

// What wakes the calling thread's event loop from another thread: work aside tells so that it has
// ended, to a wait that lets events run until then.
std::function<void()> wakerOfThisThread();

// Runs work aside and waits; `meanwhile`, when given, runs on this thread about every 30 ms.
void waitAside(const std::function<void()>& work, const std::function<void()>& meanwhile = {});

// Lets the window repaint and its timers run, without user input: what long work on the window's
// thread calls between its steps.
void letWindowGoOn();

// True while work on this thread waits aside or lets the window go on: what the event loop brings
// meanwhile (a close of the window) must wait until the work has ended.
bool workUnderWay();

// Counts, while in scope, as work under way on this thread: for a wait of its own that lets the
// event loop run.
class UnderWay {
public:
    UnderWay();
    ~UnderWay();
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

// Long work on the window's thread that goes in short steps: after each, once a slice of about
// 30 ms has run since the window last went on, `meanwhile` runs (a strip moves) and the window
// goes on.
class WindowSlices {
public:
    explicit WindowSlices(std::function<void()> meanwhile = {});
    void stepDone();

private:
    std::function<void()> meanwhile_;
    QElapsedTimer slice_;
};

template <typename Work>
std::invoke_result_t<Work&> runAside(Work work, const std::function<void()>& meanwhile = {})
{
    using Result = std::invoke_result_t<Work&>;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Result>) {
        waitAside(
            [&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            meanwhile);
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<Result> result;
        waitAside(
            [&] {
                try {
                    result.emplace(work());
                } catch (...) {
                    failure = std::current_exception();
                }
            },
            meanwhile);
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}

// The work aside when it costs more than the budget, else at once.
template <typename Work>
std::invoke_result_t<Work&> runAsideIfCostly(qint64 units, double nanosecondsPerUnit, Work work,
                                             const std::function<void()>& meanwhile = {})
{
    if (costsAside(units, nanosecondsPerUnit))
        return runAside(std::move(work), meanwhile);
    return work();
}

// Lets go of a value holding this many bytes on a thread of its own when giving them back to the
// system would cost more than the budget, else here. The value is plain data: no document,
// fragment or font.
template <typename Value>
void letGoAside(Value value, qint64 bytes)
{
    if (!costsAside(bytes, WorkRate::Release))
        return;
    // The only holder is the work: whichever thread runs it gives the bytes back.
    goAside([held = std::make_shared<Value>(std::move(value))]() mutable { held.reset(); });
}

// Work started aside ahead of its need, on plain data: the window goes on meanwhile, user input
// and all. Taking the result waits for the work, as waitAside waits, only when it has not ended
// yet; work let go before it ends runs to its end on its own and is dropped.
template <typename Result>
class WorkAhead {
public:
    template <typename Work>
    explicit WorkAhead(Work work) : state_(std::make_shared<State>())
    {
        // Where no thread can start, the work is done here, before the constructor returns.
        goAside([state = state_, work = std::move(work)]() mutable {
            std::optional<Result> result;
            std::exception_ptr failure;
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(state->mutex);
            state->result = std::move(result);
            state->failure = failure;
            state->ended = true;
            state->endedChange.notify_all();
        });
    }

    bool ended() const
    {
        const std::lock_guard lock(state_->mutex);
        return state_->ended;
    }

    // The result, once; a failure of the work is thrown here.
    Result take(const std::function<void()>& meanwhile = {})
    {
        if (!ended())
            waitAside(
                [state = state_] {
                    std::unique_lock lock(state->mutex);
                    state->endedChange.wait(lock, [&] { return state->ended; });
                },
                meanwhile);
        const std::lock_guard lock(state_->mutex);
        if (state_->failure)
            std::rethrow_exception(state_->failure);
        return std::move(*state_->result);
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable endedChange;
        bool ended = false;
        std::optional<Result> result;
        std::exception_ptr failure;
    };
    std::shared_ptr<State> state_;
};
