#include "systemprinter.h"

#include "conversion/apperror.h"

#include <QPrinterInfo>

SystemPrinter::SystemPrinter() { startWith(QPrinterInfo::defaultPrinterName()); }

SystemPrinter::~SystemPrinter()
{
    if (painter_.isActive())
        dropJob();
}

QStringList SystemPrinter::installedPrinters() const { return QPrinterInfo::availablePrinterNames(); }

std::optional<QList<QPageSize>> SystemPrinter::pageSizesOf(const QString& deviceName) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    if (info.isNull())
        return std::nullopt;
    return info.supportedPageSizes();
}

// CUPS's default media of the queue.
std::optional<QPageSize> SystemPrinter::defaultPageSizeOf(const QString& deviceName) const
{
    const QPageSize size = QPrinterInfo::printerInfo(deviceName).defaultPageSize();
    return size.isValid() ? std::optional(size) : std::nullopt;
}

void SystemPrinter::usePrinter(const QString& deviceName) { printer_.setPrinterName(deviceName); }

bool SystemPrinter::usePageSize(const QPageSize& size) { return printer_.setPageSize(size); }

bool SystemPrinter::useOrientation(PrinterOrientation orientation)
{
    return printer_.setPageOrientation(orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
}

QPageLayout SystemPrinter::pageLayout() const { return printer_.pageLayout(); }

int SystemPrinter::resolution() const { return printer_.resolution(); }

void SystemPrinter::useCopies(int copies) { printer_.setCopyCount(copies); }

void SystemPrinter::useColorMode(PrinterColorMode mode)
{
    printer_.setColorMode(mode == PrinterColorMode::Color ? QPrinter::Color : QPrinter::GrayScale);
}

QPainter& SystemPrinter::beginJob()
{
    if (!painter_.begin(&printer_))
        throw AppError(Failure::PrintingFailed, "the print job cannot begin");
    return painter_;
}

void SystemPrinter::startNewPage()
{
    if (!printer_.newPage())
        throw AppError(Failure::PrintingFailed, "the printer refused a new page");
}

void SystemPrinter::finishJob()
{
    if (!painter_.end())
        throw AppError(Failure::PrintingFailed, "the print job could not be sent");
}

void SystemPrinter::dropJob()
{
    printer_.abort();
    painter_.end();
}
