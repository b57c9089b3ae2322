#pragma once
// The document cut into pages for the printer and for the preview, on the page settings' paper
// and orientation, with the margins of the caller (twips).

#include "conversion/progress.h"
#include "pageformat.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Printer;
class QTextDocument;
struct PageSettings;

// How a print job goes: the name it is sent under (the document's), the strip that shows how far
// it got, and whether the user stopped it, asked between its steps.
struct PrintRun {
    QString name;
    ProgressStrip& strip = ProgressStrip::none();
    std::function<bool()> stopped = [] { return false; };
};

enum class PrintOutcome { Printed, Stopped };

// Prints the whole document on the current printer in one job: the document's copy is laid out in
// steps, then drawn page after page, the strip filling meanwhile. Failures throw AppError; a job
// that fails or is stopped is dropped, nothing of it sent.
PrintOutcome PrintRichText(Printer& printer, const PageSettings& page, const QTextDocument& document, int left, int top,
                           int right, int bottom, const PrintRun& run = {});

// The print button's printing: says "没有可供打印的内容!" for an empty document,
// "没有安装默认打印机!" without a printer and "打印遇到问题，不能完成！" when printing fails.
void PrintDocument(Printer& printer, const PageSettings& page, const QTextDocument& document, int left, int top,
                   int right, int bottom, const PrintRun& run = {});

// The pages of a preview, drawn when asked for.
// They show the document as it was when the preview was made.
class PreviewPages {
public:
    int count() const { return int(starts_.size()); }
    // The whole paper, across and down, in twips.
    QSize paperTwips() const { return paper_; }
    // The paper's size in screen pixels at a scale (1 for 100%).
    QSize pixelSize(double scale = 1.0) const;
    // Page `index` (from 0) drawn on the whole paper at a scale. A paper too large for a picture
    // at that scale (any size may stand in the page setup's boxes) is drawn at the largest scale
    // below it that fits.
    QImage page(int index, double scale = 1.0) const;
    // The part `exposed` of that picture, in its pixels, drawn on a surface of the screen's
    // resolution with the paper's corner at the painter's origin.
    void draw(QPainter& painter, int index, double scale, const QRect& exposed) const;
    // Prints page `index` alone, in one job of that name, as PrintRichText prints its pages: the
    // text where the preview shows it on the paper. Failures throw AppError; the job is then
    // dropped.
    void print(Printer& printer, const PageSettings& page, int index, const QString& jobName = {}) const;
    // Where each page begins in the document.
    const std::vector<int>& pageStarts() const { return starts_; }

private:
    friend PreviewPages PreviewRichText(Printer&, const PageSettings&, const QTextDocument&, int, int, int, int,
                                        ProgressStrip&);
    double drawnScale(double scale) const;

    std::shared_ptr<PageFormatter> formatter_;
    std::vector<int> starts_;
    TwipsRect area_;
    QSize paper_;
};

// Cuts the document into preview pages, on the paper the settings in force give. Without a
// printer installed the preview still works on the settings' paper and orientation; a paper of no
// size then counts as A4. The document is copied, laid out and cut into pages in steps, between
// which the strip's fill lets the window go on; nothing may change the document meanwhile.
PreviewPages PreviewRichText(Printer& printer, const PageSettings& page, const QTextDocument& document, int left,
                             int top, int right, int bottom, ProgressStrip& strip = ProgressStrip::none());
