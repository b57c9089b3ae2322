#pragma once
// Telling the user that a reading aloud cannot be heard.

// After a reading has started: where the machine has no sound output, says so, once; said again
// only after an output has come and gone.
void ReportSilentReading();
