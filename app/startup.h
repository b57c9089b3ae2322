#pragma once
#include <QString>

// The application title, product name and version.
extern QString AppTitle;

// The program's command-line arguments after its name, as one text (empty without any).
extern QString CommandLine;

// The start procedure: runs StartUp once and then the window-message loop.
int Main(int argc, char** argv);

// Sets AppTitle and shows the main window without waiting, creating it if needed.
void StartUp();
