#pragma once
// What the main window owns for the run and hands to the commands and tool windows that use it.
// Each value lives as long as the window; only the page settings have a file (page.dat).

#include "commands/calculatormemory.h"
#include "commands/findmemory.h"
#include "commands/formatstate.h"
#include "commands/speechrate.h"
#include "printing/pagemodel.h"

#include <QString>

struct SessionState {
    // Read from page.dat at start, changed by page setup; the paper modes and printing use it.
    PageSettings page;
    FormatState format;
    // The colour scheme the style commands chose, as decimal text (see stylecolor.h); empty from
    // start-up until a style command runs.
    QString styleColor;
    SpeechRate speechRate;
    FindMemory find;
    CalculatorMemory calculator;
};
