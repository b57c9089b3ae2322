#include "platform/aside.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer's own, which it declares in no header of this compiler's.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace {

constexpr int SliceMilliseconds = 30;

thread_local int worksUnderWay = 0;

#if defined(__SANITIZE_THREAD__)
// While in scope, ThreadSanitizer looks away from the thread: made as the thread's own, it ends
// with the thread, before ThreadSanitizer sees the thread end.
struct LookedAway {
    LookedAway() { __tsan_ignore_thread_begin(); }
    ~LookedAway() { __tsan_ignore_thread_end(); }
};
#endif

} // namespace

UnderWay::UnderWay() { ++worksUnderWay; }

UnderWay::~UnderWay() { --worksUnderWay; }

std::thread threadAside(std::function<void()> work)
{
    // The work goes to the thread only once it has started: a thread that cannot start leaves it here.
    std::unique_ptr<std::function<void()>> owned;
    try {
        owned = std::make_unique<std::function<void()>>(std::move(work));
        std::function<void()>* const job = owned.release();
        try {
            return std::thread([job] {
                const std::unique_ptr<std::function<void()>> taken(job);
                (*taken)();
            });
        } catch (...) {
            owned.reset(job);
            throw;
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (owned)
        (*owned)();
    else
        work();
    return {};
}

void goAside(std::function<void()> work)
{
    std::thread thread = threadAside(std::move(work));
    if (thread.joinable())
        thread.detach();
}

void startPaintingThreads()
{
    constexpr int StartMilliseconds = 5000;
    static bool once = false;
    if (std::exchange(once, true))
        return;
    QThreadPool* const pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have started, so that every one starts a thread.
    const int count = pool->maxThreadCount();
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i)
        pool->start([started, release] {
#if defined(__SANITIZE_THREAD__)
            // The pool runs Qt's own fills, which Qt's locks keep apart where ThreadSanitizer,
            // not seeing into Qt, cannot tell: it looks away from the pool's threads.
            [[maybe_unused]] thread_local const LookedAway lookedAway;
#endif
            started->release();
            release->acquire();
        });
    started->tryAcquire(count, StartMilliseconds);
    release->release(count);
}

std::function<void()> wakerOfThisThread()
{
    QAbstractEventDispatcher* const events = QAbstractEventDispatcher::instance();
    return [events] {
        if (events)
            events->wakeUp();
    };
}

void waitAside(const std::function<void()>& work, const std::function<void()>& meanwhile)
{
    // Without an application there is no event loop to go on with: the work is simply waited for.
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    QTimer tick;
    if (meanwhile) {
        QObject::connect(&tick, &QTimer::timeout, meanwhile);
        tick.start(SliceMilliseconds);
    }
    const UnderWay underWay;
    std::atomic<bool> done{false};
    std::thread worker = threadAside([&, wake = wakerOfThisThread()] {
        work();
        done.store(true, std::memory_order_release);
        wake();
    });
    if (!worker.joinable())
        return;
    while (!done.load(std::memory_order_acquire))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    worker.join();
}

void letWindowGoOn()
{
    const UnderWay underWay;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool workUnderWay() { return worksUnderWay > 0; }

WindowSlices::WindowSlices(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) { slice_.start(); }

void WindowSlices::stepDone()
{
    if (slice_.elapsed() < SliceMilliseconds)
        return;
    if (meanwhile_)
        meanwhile_();
    letWindowGoOn();
    slice_.restart();
}
