#include "platform/progressstrip.h"

#include "conversion/numbers.h"
#include "platform/aside.h"

#include <QFrame>
#include <cmath>

namespace {
constexpr int YieldMilliseconds = 30;
// The shades the edge pixel goes through from the frame's colour to the fill's.
constexpr int EdgeShades = 16;
} // namespace

WindowProgressStrip::WindowProgressStrip(QFrame* frame, QWidget* fill)
    : frame_(frame), fill_(fill), edge_(new QWidget(frame))
{
    edge_->setAutoFillBackground(true);
    edge_->hide();
    sinceYield_.start();
}

void WindowProgressStrip::show() { frame_->setVisible(true); }

double WindowProgressStrip::width() const { return Numbers::pixelsToTwips(frame_->width(), frame_->logicalDpiX()); }

void WindowProgressStrip::setFill(double twips)
{
    const double pixels
        = std::clamp(twips * frame_->logicalDpiX() / Numbers::TwipsPerInch, 0.0, double(frame_->width()));
    const int whole = int(std::floor(pixels));
    if (whole != fill_->width())
        fill_->setGeometry(0, 0, whole, frame_->height());
    shadeEdge(whole, whole < frame_->width() ? int((pixels - whole) * EdgeShades) : 0);
    yield();
}

void WindowProgressStrip::shadeEdge(int column, int shade)
{
    if (shade == edgeShade_ && edge_->x() == column)
        return;
    edgeShade_ = shade;
    if (shade == 0) {
        edge_->hide();
        return;
    }
    const QColor empty = frame_->palette().color(QPalette::Window);
    const QColor full = fill_->palette().color(QPalette::Window);
    const auto between = [shade](int from, int to) { return from + (to - from) * shade / EdgeShades; };
    QPalette colours = edge_->palette();
    colours.setColor(QPalette::Window,
                     QColor(between(empty.red(), full.red()), between(empty.green(), full.green()),
                            between(empty.blue(), full.blue())));
    edge_->setPalette(colours);
    edge_->setGeometry(column, 0, 1, frame_->height());
    edge_->show();
}

void WindowProgressStrip::yield()
{
    if (sinceYield_.elapsed() < YieldMilliseconds)
        return;
    letWindowGoOn();
    sinceYield_.restart();
}
