#include "systemprinter.h"

#include "conversion/apperror.h"
#include "platform/aside.h"

#include <QDir>
#include <QPrinterInfo>
#include <cups/cups.h>
#include <utility>
#include <vector>

namespace {

// The options Qt's own CUPS jobs carry: the paper, the copies, the sides and the orientation.
std::vector<std::pair<QByteArray, QByteArray>> jobOptions(const QPrinter& printer)
{
    std::vector<std::pair<QByteArray, QByteArray>> options{{"media", printer.pageLayout().pageSize().key().toUtf8()}};
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool lying = printer.pageLayout().orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", lying ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    if (lying)
        options.emplace_back("landscape", "");
    return options;
}

// Hands the file to the queue; gives the job's number, 0 when the queue refused it, with why.
int sendToQueue(const QByteArray& queue, const QByteArray& file, const QByteArray& title,
                const std::vector<std::pair<QByteArray, QByteArray>>& options, QString& why)
{
    std::vector<cups_option_t> given;
    for (const auto& [name, value] : options)
        given.push_back({const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
    // A PDF printer (cups-pdf) names its file after a title: by default one it reads back from
    // the PostScript the filters make of the job, past whose end it reads stale bytes. Asked so,
    // it takes the job's own title, exactly the one given here. Other printers ignore the option.
    given.push_back({const_cast<char*>("TitlePref"), const_cast<char*>("1")});
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), file.constData(), title.constData(),
                                   int(given.size()), given.data());
    if (job == 0)
        why = QString::fromUtf8(cupsLastErrorString());
    return job;
}

} // namespace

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

// Qt sends a job to CUPS when its painter ends, a job it was asked to abort among them; drawn into
// a file of the program's, a job goes only where the program sends it. (A name ending in .pdf
// would make Qt leave the queue's own page sizes and margins for a plain PDF's.)
QPainter& SystemPrinter::beginJob()
{
    jobFile_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("mozhou-XXXXXX.job")));
    if (!jobFile_->open())
        throw AppError(Failure::PrintingFailed, "no room for the print job");
    jobFile_->close();
    printer_.setOutputFileName(jobFile_->fileName());
    printer_.setDocName(jobName());
    if (!painter_.begin(&printer_)) {
        jobFile_.reset();
        throw AppError(Failure::PrintingFailed, "the print job cannot begin");
    }
    return painter_;
}

void SystemPrinter::startNewPage()
{
    if (!printer_.newPage())
        throw AppError(Failure::PrintingFailed, "the printer refused a new page");
}

void SystemPrinter::finishJob()
{
    const std::unique_ptr<QTemporaryFile> file = std::move(jobFile_);
    // Ending the painter writes the file's font subsets from the font engines the job was drawn
    // with, which the window's thread shares with the text it shows: it ends here.
    letWindowGoOn();
    if (!painter_.end())
        throw AppError(Failure::PrintingFailed, "the print job could not be written");
    // Handing a long job to the queue takes a while: the window goes on meanwhile.
    const QByteArray queue = deviceName().section(u'/', 0, 0).toLocal8Bit();
    const QByteArray path = QFile::encodeName(file->fileName());
    const QByteArray title = jobName().toUtf8();
    const auto options = jobOptions(printer_);
    QString why;
    if (runAside([&] { return sendToQueue(queue, path, title, options, why); }) == 0)
        throw AppError(Failure::PrintingFailed, "the queue refused the job: " + why);
}

void SystemPrinter::dropJob()
{
    painter_.end();
    jobFile_.reset();
}
