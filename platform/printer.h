#pragma once
// What the program asks of a printer: the installed printers, one current printer for the run,
// its papers and page settings, and a print job drawn page by page.
//
// Sizes are twips unless named otherwise; device pixels are those of the printer's resolution.
// The drawing surface of a job has its origin at the corner of the printable area. Every
// operation may fail (no printer installed, a value the printer refuses, a failing driver) and
// then throws AppError.

#include <QList>
#include <QMarginsF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QPageLayout;
class QPageSize;
class QPainter;

enum class PrinterOrientation { Portrait = 1, Landscape = 2 };
enum class PrinterColorMode { Monochrome = 1, Color = 2 };

// The paper-size code of a size given by width and height rather than by a paper of the driver.
inline constexpr int UserDefinedPaperCode = 256;

struct PrinterPaper {
    int code = 0;
    QString name;
    QSize tenthsMm; // width and length as the paper stands upright
    bool operator==(const PrinterPaper&) const = default;
};

class Printer {
public:
    virtual ~Printer() = default;

    // Every installed printer once, in the system's order.
    QStringList printerNames() const;
    // Makes the printer of exactly that name current for the rest of the run; false, and the
    // current printer stays, when no printer has that name.
    bool selectPrinter(const QString& deviceName);
    // Empty when no printer is installed.
    QString deviceName() const;
    // The papers a printer's driver offers, in its order; none when it cannot be asked.
    std::optional<QList<PrinterPaper>> papers(const QString& deviceName) const;
    // Where the printer's own default paper stands among its papers; none when it has none.
    std::optional<int> defaultPaper(const QString& deviceName) const;

    // The paper in force: its code, its name and its size standing upright.
    PrinterPaper paperInForce() const;
    // The edges of the paper in force the printer cannot print on, in millimetres, as its driver
    // reports them: all 0 for a printer that reports none.
    QMarginsF reportedMarginsMm() const;

    int copies() const;
    void setCopies(int copies);
    // The code in force; setting a code the printer has no paper for fails.
    int paperSize() const;
    void setPaperSize(int code);
    // The size of the user-defined paper, standing upright; setting either makes it the paper.
    void setWidth(int twips);
    void setHeight(int twips);
    PrinterOrientation orientation() const;
    void setOrientation(PrinterOrientation orientation);
    void setColorMode(PrinterColorMode mode);

    // The scale: twips over the printable area until a size of the scale is set; a change of
    // paper or orientation, or setScaleModeTwips, brings twips back.
    void setScaleModeTwips();
    void setScaleSize(double width, double height);
    double scaleWidth() const;
    double scaleHeight() const;
    // The device's pixels to the inch.
    int dotsPerInch() const;
    double twipsFromPixelsX(double pixels) const;
    double twipsFromPixelsY(double pixels) const;
    // Offsets of the printable area from the paper's corner, in device pixels.
    int physicalOffsetX() const;
    int physicalOffsetY() const;

    // What the next job is called on the printer's queue.
    void setJobName(const QString& name);
    // Prints one blank: begins the job, and the page, when none is open.
    void printBlank();
    // The painter of the page being drawn; valid once the job has begun, until it ends.
    QPainter& hDC();
    void newPage();
    // Ends the job and sends it to the printer.
    void endDoc();
    // Drops the job begun: nothing of it reaches the printer.
    void abortDoc();

protected:
    // The system's side, for the implementations: the printers, their page sizes, the page
    // layout of the current printer in force, and the job's drawing surface.
    virtual QStringList installedPrinters() const = 0;
    virtual std::optional<QList<QPageSize>> pageSizesOf(const QString& deviceName) const = 0;
    virtual std::optional<QPageSize> defaultPageSizeOf(const QString& deviceName) const = 0;
    virtual void usePrinter(const QString& deviceName) = 0;
    // False when the printer refuses the value.
    virtual bool usePageSize(const QPageSize& size) = 0;
    virtual bool useOrientation(PrinterOrientation orientation) = 0;
    virtual QPageLayout pageLayout() const = 0;
    virtual int resolution() const = 0;
    virtual void useCopies(int copies) = 0;
    virtual void useColorMode(PrinterColorMode mode) = 0;
    virtual QPainter& beginJob() = 0;
    virtual void startNewPage() = 0;
    virtual void finishJob() = 0;
    virtual void dropJob() = 0;
    // Hears every operation asked of the printer, as "Name" or "Name=value".
    virtual void record(const QString& call);

    // The printer the run starts with: the system's default, else the first installed; on its own
    // default paper.
    void startWith(const QString& defaultPrinter);
    const QString& jobName() const { return jobName_; }

private:
    QPainter& job();
    QRect printablePixels() const;
    QList<PrinterPaper> papersOf(const QList<QPageSize>& sizes) const;
    void applyUserDefinedSize();
    void takePaperInForce();
    void requirePrinter() const;

    QString current_;
    QString jobName_;
    int copies_ = 1;
    int paperCode_ = 0;
    int userWidth_ = 0;
    int userHeight_ = 0;
    std::optional<QSizeF> scale_;
    QPainter* painter_ = nullptr;
};
