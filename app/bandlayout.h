#pragma once
#include "commands/tooltable.h"
#include "platform/activebar.h"

// The main window's bar, addressed by the tool table's ids and the band ids.
using MainBar = KeyedBar<ToolId, BandId>;

// The main window's bands and tools as built, before the window loads.
const BarLayout& MainWindowBarLayout();
