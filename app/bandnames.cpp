#include "app/bandnames.h"

ViewBandNames viewBandNames(ViewBand band)
{
    switch (band) {
    case ViewBand::Toolbar: return {BandName::Toolbar, ToolId::ViewToolbar};
    case ViewBand::Conversion1: return {BandName::Conversion1, ToolId::ViewConversion1};
    case ViewBand::Conversion2: return {BandName::Conversion2, ToolId::ViewConversion2};
    case ViewBand::Conversion3: return {BandName::Conversion3, ToolId::ViewConversion3};
    case ViewBand::Conversion4: return {BandName::Conversion4, ToolId::ViewConversion4};
    case ViewBand::Format: return {BandName::FormatBar, ToolId::ViewFormat};
    case ViewBand::Ruler: return {BandName::Ruler, ToolId::ViewRuler};
    case ViewBand::FileList: return {BandName::FileList, ToolId::ViewFileList};
    }
    return {};
}
