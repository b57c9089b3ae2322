/*
 * Implements the printer's settable properties and its job lifecycle over hooks a concrete printer
 * supplies: installed names, paper lists, page layout, resolution and the paint calls. Each setter
 * first records its call, then requires a selected printer, validates, and throws AppError on
 * refusal. Papers are identified by codes: the driver's own id when usable, else codes above
 * UserDefinedPaperCode. A job's painter is absent until job() first asks for one and is dropped
 * again by endDoc or abortDoc.
 */
#include "printer.h"

#include "conversion/apperror.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QSet>

namespace {

constexpr double TwipsPerInch = 1440;
constexpr double TwipsPerPoint = 20;

// Ten significant digits, in fixed or exponent form as fits, so recorded scales keep their
// precision.
QString number(double value) { return QString::number(value, 'g', 10); }

// A paper's width and length standing upright, in tenths of a millimetre.
QSize tenthsOf(const QPageSize& size)
{
    // Taking the smaller side as width means a landscape size still reads upright: A4 gives 2100
    // by 2970 either way.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QSize(qRound(qMin(mm.width(), mm.height()) * 10), qRound(qMax(mm.width(), mm.height()) * 10));
}

} // namespace

// By default calls are not recorded; a subclass may keep them.
void Printer::record(const QString&) {}

void Printer::startWith(const QString& defaultPrinter)
{
    const QStringList names = installedPrinters();
    // A default not installed falls back to the first name; with none installed current_ stays
    // empty and every requirePrinter call throws.
    const QString first = names.contains(defaultPrinter) ? defaultPrinter : names.value(0);
    if (first.isEmpty())
        return;
    current_ = first;
    usePrinter(first);
    // The default paper is applied after usePrinter so that it overrides whatever paper usePrinter
    // chose.
    if (const auto standard = defaultPageSizeOf(first))
        usePageSize(*standard);
    takePaperInForce();
}

QStringList Printer::printerNames() const { return installedPrinters(); }

bool Printer::selectPrinter(const QString& deviceName)
{
    record("SelectPrinter=" + deviceName);
    // The call is recorded even when the name is refused.
    if (!installedPrinters().contains(deviceName))
        return false;
    current_ = deviceName;
    usePrinter(deviceName);
    takePaperInForce();
    // A dropped custom scale makes scaleWidth and scaleHeight follow the new printable area.
    scale_.reset();
    return true;
}

QString Printer::deviceName() const { return current_; }

std::optional<QList<PrinterPaper>> Printer::papers(const QString& deviceName) const
{
    const auto sizes = pageSizesOf(deviceName);
    if (!sizes)
        return std::nullopt;
    return papersOf(*sizes);
}

std::optional<int> Printer::defaultPaper(const QString& deviceName) const
{
    const auto sizes = pageSizesOf(deviceName);
    const auto standard = defaultPageSizeOf(deviceName);
    if (!sizes || !standard)
        return std::nullopt;
    // The default's position is found by equivalence, not by name; a default not in the list gives
    // none.
    for (qsizetype i = 0; i < sizes->size(); ++i)
        if (sizes->at(i).isEquivalentTo(*standard))
            return int(i);
    return std::nullopt;
}

// Papers without a code of their own get one above the user-defined code, in the driver's order.
QList<PrinterPaper> Printer::papersOf(const QList<QPageSize>& sizes) const
{
    QList<PrinterPaper> papers;
    QSet<int> used;
    int driverCode = UserDefinedPaperCode;
    for (const QPageSize& size : sizes) {
        int code = size.windowsId();
        // With sizes whose ids are 9, 0 and 9, the codes come out as 9, U+1 and U+2, U being
        // UserDefinedPaperCode.
        if (code <= 0 || code >= UserDefinedPaperCode || used.contains(code))
            code = ++driverCode;
        used.insert(code);
        papers.append({code, size.name(), tenthsOf(size)});
    }
    return papers;
}

void Printer::takePaperInForce()
{
    // A paper in force that matches no listed size keeps the user-defined code.
    paperCode_ = UserDefinedPaperCode;
    const auto sizes = pageSizesOf(current_);
    if (!sizes)
        return;
    const QPageSize inForce = pageLayout().pageSize();
    const QList<PrinterPaper> known = papersOf(*sizes);
    for (qsizetype i = 0; i < sizes->size(); ++i) {
        if (sizes->at(i).isEquivalentTo(inForce)) {
            // known has one entry per size, in the same order, so index i names the same paper in
            // both.
            paperCode_ = known[i].code;
            return;
        }
    }
}

void Printer::requirePrinter() const
{
    if (current_.isEmpty())
        throw AppError(Failure::NoPrinter, "no printer installed");
}

PrinterPaper Printer::paperInForce() const
{
    requirePrinter();
    return {paperCode_, pageLayout().pageSize().name(), tenthsOf(pageLayout().pageSize())};
}

QMarginsF Printer::reportedMarginsMm() const
{
    requirePrinter();
    QPageLayout layout = pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

int Printer::copies() const { return copies_; }

void Printer::setCopies(int copies)
{
    record("Copies=" + QString::number(copies));
    requirePrinter();
    // Only 1 to 32767 copies are accepted.
    if (copies < 1 || copies > 32767)
        throw AppError(Failure::InvalidPropertyValue, "copies out of range");
    useCopies(copies);
    copies_ = copies;
}

int Printer::paperSize() const { return paperCode_; }

void Printer::setPaperSize(int code)
{
    record("PaperSize=" + QString::number(code));
    requirePrinter();
    if (code == UserDefinedPaperCode) {
        // The user-defined code applies the width and height given so far instead of looking up a
        // listed paper.
        applyUserDefinedSize();
        return;
    }
    const auto sizes = pageSizesOf(current_);
    if (!sizes)
        throw AppError(Failure::PrintingFailed, "the printer's papers cannot be read");
    const QList<PrinterPaper> known = papersOf(*sizes);
    for (qsizetype i = 0; i < known.size(); ++i) {
        if (known[i].code != code)
            continue;
        if (!usePageSize(sizes->at(i)))
            break;
        paperCode_ = code;
        scale_.reset();
        return;
    }
    throw AppError(Failure::InvalidPropertyValue, "paper code refused");
}

void Printer::setWidth(int twips)
{
    record("Width=" + QString::number(twips));
    requirePrinter();
    if (twips <= 0)
        throw AppError(Failure::InvalidPropertyValue, "paper width refused");
    userWidth_ = twips;
    applyUserDefinedSize();
}

void Printer::setHeight(int twips)
{
    record("Height=" + QString::number(twips));
    requirePrinter();
    if (twips <= 0)
        throw AppError(Failure::InvalidPropertyValue, "paper height refused");
    userHeight_ = twips;
    applyUserDefinedSize();
}

// A side not given yet keeps the paper's own.
void Printer::applyUserDefinedSize()
{
    const QSizeF points = pageLayout().pageSize().size(QPageSize::Point);
    // A width of 14400 twips gives 720 points; with no height given on A4 the height is the
    // paper's longer side, 842 points.
    const double width = userWidth_ > 0 ? userWidth_ / TwipsPerPoint : qMin(points.width(), points.height());
    const double height = userHeight_ > 0 ? userHeight_ / TwipsPerPoint : qMax(points.width(), points.height());
    // ExactMatch keeps the size as given rather than letting it snap to a nearby standard paper.
    if (!usePageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch)))
        throw AppError(Failure::InvalidPropertyValue, "paper size refused");
    paperCode_ = UserDefinedPaperCode;
    scale_.reset();
}

PrinterOrientation Printer::orientation() const
{
    return pageLayout().orientation() == QPageLayout::Landscape ? PrinterOrientation::Landscape
                                                                : PrinterOrientation::Portrait;
}

void Printer::setOrientation(PrinterOrientation orientation)
{
    record("Orientation=" + QString::number(int(orientation)));
    requirePrinter();
    if (!useOrientation(orientation))
        throw AppError(Failure::InvalidPropertyValue, "orientation refused");
    scale_.reset();
}

void Printer::setColorMode(PrinterColorMode mode)
{
    record("ColorMode=" + QString::number(int(mode)));
    requirePrinter();
    useColorMode(mode);
}

QRect Printer::printablePixels() const
{
    requirePrinter();
    return pageLayout().paintRectPixels(resolution());
}

void Printer::setScaleModeTwips()
{
    record("ScaleMode=1");
    scale_.reset();
}

void Printer::setScaleSize(double width, double height)
{
    record("ScaleSize=" + number(width) + "," + number(height));
    // Only zero is refused; a negative width or height is kept.
    if (width == 0 || height == 0)
        throw AppError(Failure::InvalidPropertyValue, "empty scale");
    scale_ = QSizeF(width, height);
}

// Without a set scale the width is the printable area in twips: 787 pixels at 100 dots per inch
// give 11332.8.
double Printer::scaleWidth() const { return scale_ ? scale_->width() : twipsFromPixelsX(printablePixels().width()); }

double Printer::scaleHeight() const { return scale_ ? scale_->height() : twipsFromPixelsY(printablePixels().height()); }

int Printer::dotsPerInch() const { return resolution(); }

double Printer::twipsFromPixelsX(double pixels) const { return pixels * TwipsPerInch / resolution(); }
double Printer::twipsFromPixelsY(double pixels) const { return pixels * TwipsPerInch / resolution(); }
// The printable rectangle's left edge in device pixels, that is, the left margin at the printer's
// resolution.
int Printer::physicalOffsetX() const { return printablePixels().left(); }
int Printer::physicalOffsetY() const { return printablePixels().top(); }

QPainter& Printer::job()
{
    requirePrinter();
    // beginJob runs once per job; later calls reuse its painter until endDoc or abortDoc clears
    // it.
    if (!painter_)
        painter_ = &beginJob();
    return *painter_;
}

void Printer::setJobName(const QString& name)
{
    record("JobName=" + name);
    jobName_ = name;
}

void Printer::printBlank()
{
    record("Print");
    // Starting the job with no drawing leaves a blank first page for endDoc to finish.
    job();
}

QPainter& Printer::hDC()
{
    // Unlike job(), this never starts a job, so painting requires one already open.
    if (!painter_)
        throw AppError(Failure::PrintingFailed, "no print job");
    return *painter_;
}

void Printer::newPage()
{
    record("NewPage");
    // With no job open this first begins one, so NewPage then yields two pages, the first blank.
    job();
    startNewPage();
}

void Printer::endDoc()
{
    record("EndDoc");
    if (!painter_)
        return;
    // Clearing the painter makes the next job() begin a fresh job; with no job open EndDoc only
    // records.
    painter_ = nullptr;
    finishJob();
}

void Printer::abortDoc()
{
    record("AbortDoc");
    if (!painter_)
        return;
    painter_ = nullptr;
    dropJob();
}
