#include "printing/settingsinforce.h"

#include "conversion/numbers.h"
#include "platform/printer.h"

#include <cmath>

PageInt WholeMm(int tenths) { return PageInt(std::floor((tenths + 5) / 10.0)); }

PageSettings SettingsInForce(const PageSettings& page, const Printer& printer)
{
    if ((page.paperWidthTwips > 0 && page.paperLengthTwips > 0) || printer.deviceName().isEmpty())
        return page;
    PageSettings inForce = page;
    const PrinterPaper paper = printer.paperInForce();
    inForce.paperName = paper.name;
    inForce.paperWidthMm = WholeMm(paper.tenthsMm.width());
    inForce.paperLengthMm = WholeMm(paper.tenthsMm.height());
    inForce.paperWidthTwips = Numbers::mmToTwips(inForce.paperWidthMm);
    inForce.paperLengthTwips = Numbers::mmToTwips(inForce.paperLengthMm);
    if (inForce.orientation == PageOrientation::Unset)
        inForce.orientation = printer.orientation() == PrinterOrientation::Landscape ? PageOrientation::Landscape
                                                                                     : PageOrientation::Portrait;
    return inForce;
}
