#pragma once
// A pure engine over a long text runs on a worker thread while the window repaints without user
// input; the window's strip shows what the engine does to a strip of its own. An engine expected
// to be done within the budget (platform/aside.h), at the rate of the slowest engines unless told
// its own, runs at once with the window's strip.

#include "conversion/progress.h"
#include "platform/aside.h"

#include <atomic>

class AsideStrip : public ProgressStrip {
public:
    explicit AsideStrip(double width) : width_(width) {}
    void show() override { shown_ = true; }
    double width() const override { return width_; }
    void setFill(double twips) override { fill_ = twips; }
    // Runs on the window's thread.
    void showOn(ProgressStrip& strip) const
    {
        if (shown_)
            strip.show();
        strip.setFill(fill_);
    }

private:
    const double width_;
    std::atomic<bool> shown_{false};
    std::atomic<double> fill_{0};
};

template <typename Engine>
auto RunEngine(qsizetype textLength, ProgressStrip& strip, Engine engine,
               double nanosecondsPerCharacter = WorkRate::Engine)
{
    if (!costsAside(textLength, nanosecondsPerCharacter))
        return engine(strip);
    AsideStrip aside(strip.width());
    auto result = runAside([&] { return engine(aside); }, [&] { aside.showOn(strip); });
    aside.showOn(strip);
    return result;
}
