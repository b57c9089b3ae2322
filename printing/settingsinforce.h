#pragma once
// The page settings a preview or a print goes by. Until a page setup gives a paper (a first run,
// with no page.dat), that is the current printer's paper in force, standing as the printer has
// it: the page 打 印 prints on after the page setup opened on the printer's default paper.

#include "printing/pagemodel.h"

class Printer;

// Whole millimetres of a driver's size in tenths, halves up: what the page setup shows of it.
PageInt WholeMm(int tenths);

PageSettings SettingsInForce(const PageSettings& page, const Printer& printer);
