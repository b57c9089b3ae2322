#pragma once
// The page settings a preview or a print goes by. Until a page setup gives a paper (a first run,
// with no page.dat), that is the current printer's paper in force, standing as the printer has
// it: the page 打 印 prints on after the page setup opened on the printer's default paper. The
// margins of a first run come from the printer too, and stay until a page setup gives others.

#include "printing/pagemodel.h"

class Printer;

// Whole millimetres of a driver's size in tenths, halves up: what the page setup shows of it.
PageInt WholeMm(int tenths);

PageSettings SettingsInForce(const PageSettings& page, const Printer& printer);

// Every margin of a first run on a printer that reports none of its own: a printer that does not
// say where it cannot print may well cut what stands at the sheet's edge.
inline constexpr PageInt FirstRunMarginMm = 20;

// Settles the margins of settings that have none yet (no page.dat, no page setup confirmed): the
// printer's own for its paper where it reports some, rounded up to whole millimetres so that the
// text stays inside them, else FirstRunMarginMm. Settled margins stay as they are, 0 included.
void SettleFirstRunMargins(PageSettings& page, const Printer& printer);
