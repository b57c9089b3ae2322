/*
 * Implements the in-memory printer behind the Printer hooks. The printer keeps a page layout,
 * starting on A4 portrait with the driver's margins. It answers paper questions from its device
 * list. A job paints into QImages sized to the printable area at the printer's resolution.
 * beginJob opens the first page, startNewPage adds one, and finishJob files the pages under jobs
 * while dropJob discards them.
 */
#include "memoryprinter.h"

#include <algorithm>
#include <utility>

MemoryPrinter::MemoryPrinter(QList<Device> devices, int dotsPerInch, QMarginsF printableMarginsMm)
    : devices_(std::move(devices)), dotsPerInch_(dotsPerInch), printableMarginsMm_(printableMarginsMm),
      layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, printableMarginsMm, QPageLayout::Millimeter,
              printableMarginsMm)
{
    // With an empty device list the name is empty, so startWith leaves no printer selected.
    startWith(devices_.isEmpty() ? QString() : devices_.first().name);
}

MemoryPrinter::~MemoryPrinter()
{
    // A job never ended still has its painter active on the last page, so it is ended before the
    // images it paints go away.
    if (painter_.isActive())
        painter_.end();
}

MemoryPrinter::Device MemoryPrinter::standardDevice()
{
    // Five papers, the last a custom 100 by 150 mm size; defaultPaper stays 0, so the first paper
    // is the default.
    return {QStringLiteral("内存打印机"),
            {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::A3), QPageSize(QPageSize::A5),
             QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("明信片"))}};
}

QStringList MemoryPrinter::installedPrinters() const
{
    QStringList names;
    for (const Device& device : devices_)
        names.append(device.name);
    return names;
}

const MemoryPrinter::Device* MemoryPrinter::deviceNamed(const QString& deviceName) const
{
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return d.name == deviceName; });
    return it == devices_.end() ? nullptr : &*it;
}

std::optional<QList<QPageSize>> MemoryPrinter::pageSizesOf(const QString& deviceName) const
{
    const Device* device = deviceNamed(deviceName);
    return device ? std::optional(device->pageSizes) : std::nullopt;
}

std::optional<QPageSize> MemoryPrinter::defaultPageSizeOf(const QString& deviceName) const
{
    const Device* device = deviceNamed(deviceName);
    // An unknown device, or a default index outside its paper list, gives no default.
    if (!device || device->defaultPaper < 0 || device->defaultPaper >= device->pageSizes.size())
        return std::nullopt;
    return device->pageSizes[device->defaultPaper];
}

void MemoryPrinter::usePrinter(const QString& deviceName)
{
    const auto sizes = pageSizesOf(deviceName);
    if (sizes && !sizes->isEmpty())
        usePageSize(sizes->first());
}

bool MemoryPrinter::usePageSize(const QPageSize& size)
{
    // The driver's margins are kept on every paper, so the printable area shrinks by the same
    // amount whatever the size.
    layout_.setPageSize(size, printableMarginsMm_);
    return true;
}

bool MemoryPrinter::useOrientation(PrinterOrientation orientation)
{
    layout_.setOrientation(orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    return true;
}

QPageLayout MemoryPrinter::pageLayout() const { return layout_; }

int MemoryPrinter::resolution() const { return dotsPerInch_; }

void MemoryPrinter::useCopies(int copies) { copiesInForce = copies; }

void MemoryPrinter::useColorMode(PrinterColorMode mode) { colorModeInForce = mode; }

void MemoryPrinter::beginPage()
{
    // For example, A4 with margins 5, 4, 5 and 6 mm leaves 200 by 287 mm, about 787 by 1130 pixels
    // at 100 dots per inch.
    QImage page(layout_.paintRectPixels(dotsPerInch_).size(), QImage::Format_RGB32);
    // One inch is 0.0254 m, so 100 dots per inch becomes about 3937 dots per metre.
    const int dotsPerMeter = qRound(dotsPerInch_ / 0.0254);
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    page.fill(Qt::white);
    pages_.append(page);
    // The painter draws into the list's last element, so it must be ended before pages_ grows;
    // startNewPage ends it before appending.
    painter_.begin(&pages_.last());
}

QPainter& MemoryPrinter::beginJob()
{
    pages_.clear();
    beginPage();
    return painter_;
}

void MemoryPrinter::startNewPage()
{
    painter_.end();
    beginPage();
}

void MemoryPrinter::finishJob()
{
    painter_.end();
    // The pages move into jobs and pages_ is left empty for the next job.
    jobs.append(std::exchange(pages_, {}));
}

void MemoryPrinter::dropJob()
{
    painter_.end();
    pages_.clear();
}

void MemoryPrinter::record(const QString& call) { calls.append(call); }
