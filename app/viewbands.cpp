#include "app/viewbands.h"

ViewBandIds viewBandIds(ViewBand band)
{
    switch (band) {
    case ViewBand::Toolbar: return {BandId::Toolbar, ToolId::ViewToolbar};
    case ViewBand::Conversion1: return {BandId::Conversion1, ToolId::ViewConversion1};
    case ViewBand::Conversion2: return {BandId::Conversion2, ToolId::ViewConversion2};
    case ViewBand::Conversion3: return {BandId::Conversion3, ToolId::ViewConversion3};
    case ViewBand::Conversion4: return {BandId::Conversion4, ToolId::ViewConversion4};
    case ViewBand::Format: return {BandId::FormatBar, ToolId::ViewFormat};
    case ViewBand::Ruler: return {BandId::Ruler, ToolId::ViewRuler};
    case ViewBand::FileList: return {BandId::FileList, ToolId::ViewFileList};
    }
    return {};
}
