#pragma once
// The margins the preview and the paper modes go by, as the page setup shows them.

class CommandContext;

// Settles the margins of a first run in the session's page settings from the printer of the run
// (SettleFirstRunMargins); margins from page.dat or a page setup stay.
void SettleSessionMargins(CommandContext& context);
