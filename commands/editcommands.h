#pragma once
// The edit, format and view commands that hand their work to the main window's procedures.

class Form1;

void DeleteSelectionTool(Form1& form);
// The View menu's band switches: the tool's mark decides which way the band goes.
void BandSwitchTool(Form1& form, const char16_t* viewTool, const char16_t* band);
