#include "pagerender.h"

#include "conversion/apperror.h"
#include "pagemodel.h"
#include "platform/printer.h"
#include "platform/prompt.h"

#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int ScreenTwipsPerPixel = 15;
constexpr int ScreenDotsPerMeter = 3780; // 96 dots to the inch
constexpr int A4WidthTwips = 11907;
constexpr int A4LengthTwips = 16839;
// The largest picture of a page: 256 MB, and no side longer than a picture may have anywhere.
constexpr double MostPagePixels = 64.0 * 1024 * 1024;
constexpr double LongestPageSide = 32767;

int checked(qint64 value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw AppError(ErrorNumber::Overflow, "overflow");
    return int(value);
}

bool modelOrientationSet() { return PageOrientation == 1 || PageOrientation == 2; }

// The paper across and down for an orientation.
QSize paperFor(PrinterOrientation orientation, int width, int length)
{
    return orientation == PrinterOrientation::Landscape ? QSize(length, width) : QSize(width, length);
}

// Dropped unless ended: a failure midway sends no half-drawn job.
class JobGuard {
public:
    explicit JobGuard(Printer& printer) : printer_(printer) {}
    ~JobGuard()
    {
        if (!ended_)
            skipOnError([this] { printer_.abortDoc(); });
    }
    void end()
    {
        printer_.endDoc();
        ended_ = true;
    }

private:
    Printer& printer_;
    bool ended_ = false;
};

QImage blankImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(ScreenDotsPerMeter);
    image.setDotsPerMeterY(ScreenDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

} // namespace

void PrintRichText(Printer& printer, const QTextDocument& document, int left, int top, int right, int bottom)
{
    printer.setPaperSize(UserDefinedPaperCode);
    // A colour mode or copy count of 0 (nothing confirmed yet this run) keeps the printer's own.
    if (PrintColorMode == 1 || PrintColorMode == 2)
        printer.setColorMode(PrinterColorMode(PrintColorMode));
    if (PrintCopies > 0)
        printer.setCopies(PrintCopies);
    if (modelOrientationSet())
        printer.setOrientation(PrinterOrientation(PageOrientation));

    JobGuard job(printer);
    printer.printBlank();
    printer.setScaleModeTwips();
    const int offX = int(std::nearbyint(printer.twipsFromPixelsX(printer.physicalOffsetX())));
    const int offY = int(std::nearbyint(printer.twipsFromPixelsY(printer.physicalOffsetY())));
    const QSize paper = paperFor(printer.orientation(), PaperWidthTwips, PaperLengthTwips);
    printer.setScaleSize(paper.width(), paper.height());
    const TwipsRect area{checked(qint64(left) - offX), checked(qint64(top) - offY),
                         checked(qint64(paper.width()) - right - offX), checked(qint64(paper.height()) - bottom - offY)};

    PageFormatter formatter(document);
    const int end = formatter.endPosition();
    for (int from = 0;;) {
        QPainter& page = printer.hDC();
        const int next = formatter.formatRange(&page, *page.device(), area, from);
        if (next >= end || next <= from)
            break;
        from = next;
        printer.newPage();
        printer.printBlank();
    }
    job.end();
}

void PrintDocument(Printer& printer, const QTextDocument& document, int left, int top, int right, int bottom)
{
    if (document.isEmpty()) {
        MsgBox(QStringLiteral("没有可供打印的内容!"));
        return;
    }
    if (printer.deviceName().isEmpty()) {
        MsgBox(QStringLiteral("没有安装默认打印机!"));
        return;
    }
    try {
        PrintRichText(printer, document, left, top, right, bottom);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("打印遇到问题，不能完成！"));
    }
}

double PreviewPages::drawnScale(double scale) const
{
    const double width = paper_.width() * scale / ScreenTwipsPerPixel;
    const double height = paper_.height() * scale / ScreenTwipsPerPixel;
    if (width <= 0 || height <= 0)
        return scale;
    const double fit = std::min({1.0, std::sqrt(MostPagePixels / (width * height)), LongestPageSide / width,
                                 LongestPageSide / height});
    return scale * fit;
}

QSize PreviewPages::pixelSize(double scale) const
{
    const double drawn = drawnScale(scale);
    return QSize(qRound(paper_.width() * drawn / ScreenTwipsPerPixel), qRound(paper_.height() * drawn / ScreenTwipsPerPixel));
}

QImage PreviewPages::page(int index, double scale) const
{
    QImage image = blankImage(pixelSize(scale));
    if (index < 0 || index >= count())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double drawn = drawnScale(scale);
    painter.scale(drawn, drawn);
    formatter_->formatRange(&painter, *screen_, area_, starts_[index]);
    return image;
}

PreviewPages PreviewRichText(Printer& printer, const QTextDocument& document, int left, int top, int right, int bottom)
{
    PrinterOrientation orientation = PageOrientation == 2 ? PrinterOrientation::Landscape : PrinterOrientation::Portrait;
    if (!printer.deviceName().isEmpty()) {
        if (modelOrientationSet())
            printer.setOrientation(PrinterOrientation(PageOrientation));
        printer.setScaleModeTwips();
        orientation = printer.orientation();
    }
    const bool sized = PaperWidthTwips > 0 && PaperLengthTwips > 0;
    const QSize paper = paperFor(orientation, sized ? PaperWidthTwips : A4WidthTwips, sized ? PaperLengthTwips : A4LengthTwips);

    PreviewPages pages;
    pages.paper_ = paper;
    pages.area_ = {left, top, checked(qint64(paper.width()) - right), checked(qint64(paper.height()) - bottom)};
    pages.formatter_ = std::make_shared<PageFormatter>(document);
    pages.screen_ = std::make_shared<QImage>(blankImage(QSize(1, 1)));

    const int end = pages.formatter_->endPosition();
    for (int from = 0;;) {
        pages.starts_.push_back(from);
        const int next = pages.formatter_->formatRange(nullptr, *pages.screen_, pages.area_, from);
        if (next >= end || next <= from)
            break;
        from = next;
    }
    return pages;
}
