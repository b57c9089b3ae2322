#pragma once
// The bands the View menu switches, as the main window's bar addresses them.

#include "commands/commandcontext.h"
#include "commands/tooltable.h"

// A band the View menu switches: the band and its mark's tool in pop视图.
struct ViewBandIds {
    BandId band;
    ToolId viewTool;
};
ViewBandIds viewBandIds(ViewBand band);
inline constexpr ViewBand AllViewBands[]
    = {ViewBand::Toolbar,     ViewBand::Conversion1, ViewBand::Conversion2, ViewBand::Conversion3,
       ViewBand::Conversion4, ViewBand::Format,      ViewBand::Ruler,       ViewBand::FileList};
