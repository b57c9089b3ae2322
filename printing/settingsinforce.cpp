/*
 * Derives the page settings a preview or print goes by from the saved settings and the current
 * printer, and settles first-run margins. SettingsInForce fills an unset paper from the printer's
 * paper in force, in whole millimetres and then twips. SettleFirstRunMargins acts once, then marks
 * the settings settled.
 */
#include "printing/settingsinforce.h"

#include "conversion/numbers.h"
#include "platform/printer.h"

#include <cmath>

// Adding 5 before the floor rounds halves up: 2104 tenths gives floor(210.9) = 210 mm, 2105 gives
// 211.
PageInt WholeMm(int tenths) { return PageInt(std::floor((tenths + 5) / 10.0)); }

PageSettings SettingsInForce(const PageSettings& page, const Printer& printer)
{
    // A paper stands only when both dimensions are set; with no device name the settings pass
    // through unchanged.
    if ((page.paperWidthTwips > 0 && page.paperLengthTwips > 0) || printer.deviceName().isEmpty())
        return page;
    PageSettings inForce = page;
    const PrinterPaper paper = printer.paperInForce();
    inForce.paperName = paper.name;
    inForce.paperWidthMm = WholeMm(paper.tenthsMm.width());
    inForce.paperLengthMm = WholeMm(paper.tenthsMm.height());
    inForce.paperWidthTwips = Numbers::mmToTwips(inForce.paperWidthMm);
    inForce.paperLengthTwips = Numbers::mmToTwips(inForce.paperLengthMm);
    // A chosen orientation stays; only Unset takes the printer's, anything but Landscape counting
    // as Portrait.
    if (inForce.orientation == PageOrientation::Unset)
        inForce.orientation = printer.orientation() == PrinterOrientation::Landscape ? PageOrientation::Landscape
                                                                                     : PageOrientation::Portrait;
    return inForce;
}

void SettleFirstRunMargins(PageSettings& page, const Printer& printer)
{
    if (page.marginsSettled)
        return;
    const QMarginsF reported = printer.deviceName().isEmpty() ? QMarginsF() : printer.reportedMarginsMm();
    // Up to the next whole millimetre, short of a rounding error's worth of it.
    const auto whole = [&](qreal mm) { return reported.isNull() ? FirstRunMarginMm : PageInt(std::ceil(mm - 0.001)); };
    page.marginsMm = {whole(reported.left()), whole(reported.right()), whole(reported.top()), whole(reported.bottom())};
    page.marginsTwips = page.marginsMm.inTwips();
    page.marginsSettled = true;
}
