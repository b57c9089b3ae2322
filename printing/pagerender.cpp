#include "pagerender.h"

#include "conversion/apperror.h"
#include "pagemodel.h"
#include "platform/printer.h"
#include "platform/prompt.h"
#include "printing/settingsinforce.h"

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
        throw AppError(Failure::Overflow, "overflow");
    return int(value);
}

// The printer keeps its own orientation while the settings have none.
std::optional<PrinterOrientation> printerOrientation(PageOrientation orientation)
{
    switch (orientation) {
    case PageOrientation::Portrait: return PrinterOrientation::Portrait;
    case PageOrientation::Landscape: return PrinterOrientation::Landscape;
    case PageOrientation::Unset: break;
    }
    return std::nullopt;
}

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
        // A job that cannot even be dropped is gone with the printer: nothing more to do here.
        if (!ended_) {
            try {
                printer_.abortDoc();
            } catch (const AppError&) {
            }
        }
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

// The page settings a job takes: the paper as the page setup gave it to the printer, colour,
// copies and orientation.
void applyPrintSettings(Printer& printer, const PageSettings& page)
{
    printer.setPaperSize(UserDefinedPaperCode);
    if (page.colourMode)
        printer.setColorMode(*page.colourMode);
    if (page.printCopies > 0)
        printer.setCopies(page.printCopies);
    if (const auto orientation = printerOrientation(page.orientation))
        printer.setOrientation(*orientation);
}

// The drawing area of the margins on the paper across and down.
TwipsRect areaOn(QSize paper, int left, int top, int right, int bottom)
{
    return {left, top, checked(qint64(paper.width()) - right), checked(qint64(paper.height()) - bottom)};
}

// Begins the job and gives the drawing area of the margins, from the printable area's corner:
// the text stands where it stands on the paper in the preview.
TwipsRect beginJob(Printer& printer, QSize paper, int left, int top, int right, int bottom)
{
    printer.printBlank();
    printer.setScaleModeTwips();
    const int offX = int(std::nearbyint(printer.twipsFromPixelsX(printer.physicalOffsetX())));
    const int offY = int(std::nearbyint(printer.twipsFromPixelsY(printer.physicalOffsetY())));
    printer.setScaleSize(paper.width(), paper.height());
    return {checked(qint64(left) - offX), checked(qint64(top) - offY), checked(qint64(paper.width()) - right - offX),
            checked(qint64(paper.height()) - bottom - offY)};
}

// A job the user stopped while its copy was laid out.
struct Stopped {};

// The document's copy laid out for pages of the area, in steps after each of which `done` hears
// the share done: copying it, joining its long paragraphs, laying it out. All is done on this
// thread: a layout keeps the fonts of the thread that made it, and a document belongs to the
// thread that made it.
std::shared_ptr<PageFormatter> layOutInSteps(const QTextDocument& document, const TwipsRect& area,
                                             const ShareDone& done)
{
    // Shares of the time each step takes on a long text: laying out takes six times as long as
    // copying, looking the copy through for joins a third as long.
    constexpr double CopiedShare = 0.12;
    constexpr double JoinedShare = 0.16;
    JoinedCopy copy(copyInSteps(document, [&](double share) { done(CopiedShare * share); }),
                    [&](double share) { done(CopiedShare + (JoinedShare - CopiedShare) * share); });
    auto formatter = std::make_shared<PageFormatter>(std::move(copy));
    formatter->layOutFor(area, [&](double share) { done(JoinedShare + (1 - JoinedShare) * share); });
    return formatter;
}

// The strip's fill at a share of its width.
void fill(ProgressStrip& strip, double share) { strip.setFill(strip.width() * share); }

} // namespace

PrintOutcome PrintRichText(Printer& printer, const PageSettings& page, const QTextDocument& document, int left, int top,
                           int right, int bottom, const PrintRun& run)
{
    // Laying the copy out fills this much of the strip, drawing the pages the rest.
    constexpr double LaidOutShare = 0.4;
    const PageSettings inForce = SettingsInForce(page, printer);
    printer.setJobName(run.name);
    applyPrintSettings(printer, inForce);
    const QSize paper = paperFor(printer.orientation(), inForce.paperWidthTwips, inForce.paperLengthTwips);
    run.strip.show();
    fill(run.strip, 0);
    std::shared_ptr<PageFormatter> formatter;
    try {
        formatter = layOutInSteps(document, areaOn(paper, left, top, right, bottom), [&](double share) {
            fill(run.strip, LaidOutShare * share);
            if (run.stopped())
                throw Stopped();
        });
    } catch (const Stopped&) {
        return PrintOutcome::Stopped;
    }

    JobGuard job(printer);
    const TwipsRect area = beginJob(printer, paper, left, top, right, bottom);
    const int end = formatter->endPosition();
    for (int from = 0;;) {
        const int next = formatter->formatRange(&printer.hDC(), area, from);
        if (next >= end || next <= from)
            break;
        fill(run.strip, LaidOutShare + (1 - LaidOutShare) * next / end);
        if (run.stopped())
            return PrintOutcome::Stopped;
        from = next;
        printer.newPage();
        printer.printBlank();
    }
    job.end();
    fill(run.strip, 1);
    return PrintOutcome::Printed;
}

void PrintDocument(Printer& printer, const PageSettings& page, const QTextDocument& document, int left, int top,
                   int right, int bottom, const PrintRun& run)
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
        PrintRichText(printer, page, document, left, top, right, bottom, run);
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
    const double fit = std::min(
        {1.0, std::sqrt(MostPagePixels / (width * height)), LongestPageSide / width, LongestPageSide / height});
    return scale * fit;
}

QSize PreviewPages::pixelSize(double scale) const
{
    return QSize(qRound(paper_.width() * scale / ScreenTwipsPerPixel),
                 qRound(paper_.height() * scale / ScreenTwipsPerPixel));
}

QImage PreviewPages::page(int index, double scale) const
{
    const double drawn = drawnScale(scale);
    QImage image = blankImage(pixelSize(drawn));
    QPainter painter(&image);
    draw(painter, index, drawn, image.rect());
    return image;
}

void PreviewPages::draw(QPainter& painter, int index, double scale, const QRect& exposed) const
{
    painter.save();
    painter.setClipRect(exposed);
    painter.fillRect(exposed, Qt::white);
    if (index >= 0 && index < count()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        formatter_->formatRange(&painter, area_, starts_[index],
                                QTransform::fromScale(1 / scale, 1 / scale).mapRect(QRectF(exposed)));
    }
    painter.restore();
}

void PreviewPages::print(Printer& printer, const PageSettings& page, int index, const QString& jobName) const
{
    if (index < 0 || index >= count())
        return;
    printer.setJobName(jobName);
    applyPrintSettings(printer, SettingsInForce(page, printer));
    JobGuard job(printer);
    const TwipsRect area = beginJob(printer, paper_, area_.left, area_.top, paper_.width() - area_.right,
                                    paper_.height() - area_.bottom);
    formatter_->formatRange(&printer.hDC(), area, starts_[index]);
    job.end();
}

PreviewPages PreviewRichText(Printer& printer, const PageSettings& page, const QTextDocument& document, int left,
                             int top, int right, int bottom, ProgressStrip& strip)
{
    const PageSettings inForce = SettingsInForce(page, printer);
    const std::optional<PrinterOrientation> wanted = printerOrientation(inForce.orientation);
    PrinterOrientation orientation = wanted.value_or(PrinterOrientation::Portrait);
    if (!printer.deviceName().isEmpty()) {
        if (wanted)
            printer.setOrientation(*wanted);
        printer.setScaleModeTwips();
        orientation = printer.orientation();
    }
    const bool sized = inForce.paperWidthTwips > 0 && inForce.paperLengthTwips > 0;
    const QSize paper = paperFor(orientation, sized ? inForce.paperWidthTwips : A4WidthTwips,
                                 sized ? inForce.paperLengthTwips : A4LengthTwips);

    PreviewPages pages;
    pages.paper_ = paper;
    pages.area_ = areaOn(paper, left, top, right, bottom);

    // Laying the copy out fills this much of the strip, cutting it into pages the rest: a fiftieth
    // of the time.
    constexpr double LaidOutShare = 0.98;
    strip.show();
    fill(strip, 0);
    pages.formatter_ = layOutInSteps(document, pages.area_, [&](double share) { fill(strip, LaidOutShare * share); });
    const int end = pages.formatter_->endPosition();
    for (int from = 0;;) {
        pages.starts_.push_back(from);
        const int next = pages.formatter_->formatRange(nullptr, pages.area_, from);
        if (next >= end || next <= from)
            break;
        from = next;
        fill(strip, LaidOutShare + (1 - LaidOutShare) * from / end);
    }
    fill(strip, 1);
    return pages;
}
