#include "platform/progressstrip.h"

#include "conversion/numbers.h"
#include "platform/aside.h"

#include <QFrame>

namespace {
constexpr int YieldMilliseconds = 30;
}

WindowProgressStrip::WindowProgressStrip(QFrame* frame, QWidget* fill) : frame_(frame), fill_(fill)
{
    sinceYield_.start();
}

void WindowProgressStrip::show() { frame_->setVisible(true); }

double WindowProgressStrip::width() const { return Numbers::pixelsToTwips(frame_->width(), frame_->logicalDpiX()); }

void WindowProgressStrip::setFill(double twips)
{
    const int pixels = std::clamp(Numbers::twipsToPixels(twips, frame_->logicalDpiX()), 0, frame_->width());
    if (pixels != fill_->width())
        fill_->setGeometry(0, 0, pixels, frame_->height());
    yield();
}

void WindowProgressStrip::yield()
{
    if (sinceYield_.elapsed() < YieldMilliseconds)
        return;
    letWindowGoOn();
    sinceYield_.restart();
}
