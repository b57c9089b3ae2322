#pragma once
// What the main window owns for the run and hands to the commands and tool windows that use it.
// Each value lives as long as the window; only the page settings have a file (page.dat).

#include "commands/calculatormemory.h"
#include "commands/findmemory.h"
#include "commands/formatstate.h"
#include "commands/speechrate.h"
#include "commands/stylecolor.h"
#include "platform/commondialog.h"
#include "printing/pagemodel.h"

#include <QColor>
#include <QString>
#include <optional>

// What the common dialogs carry from one use to the next.
struct DialogMemory {
    // The last file the document had: while it has none of its own, the file dialogs open in this
    // file's folder and 打开 offers the filter of its type.
    QString lastFile;
    // The file a save dialog last named the document (its full path): 打开 offers none and every
    // type instead, as the user is after another file.
    QString savedAs;
    // The filter last left chosen in a file dialog.
    int filterIndex = 1;
    // The font dialog's last choice (a pick in the font box names its font too), and the colour
    // dialog's.
    FontChoice font;
    QColor colour;
};

struct SessionState {
    // Read from page.dat at start, changed by page setup; the paper modes and printing use it.
    PageSettings page;
    FormatState format;
    // The window style the style commands chose; none from start-up until one runs.
    std::optional<WindowStyle> windowStyle;
    SpeechRate speechRate;
    FindMemory find;
    CalculatorMemory calculator;
    DialogMemory dialogs;
};
