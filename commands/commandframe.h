#pragma once
// The frame every tool's command runs in, whoever runs it (a click on the main window, a test):
// the 内码 pane is blanked for a tool whose row says so, then the command of the tool's row runs
// with the context, as one step of the document's undo history; a failure the command does not
// report itself ends it, leaving the document and the window as the command left them. A command
// that runs out of memory is told so and ends: its work is made apart from the document (aside,
// or as a new document not shown yet), which it changes only once that is done. A tool without a
// command does nothing.

#include "commands/tooltable.h"

class CommandContext;

void RunToolCommand(ToolId tool, CommandContext& context);
