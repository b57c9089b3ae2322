#pragma once
#include <QString>

class MainWindow;

// The application title, product name and version.
inline const QString AppTitle = QStringLiteral("墨舟3.0");

// The start procedure: makes the main window with the program's command-line arguments after its
// name, as one text, runs StartUp and then the window-message loop.
int Main(int argc, char** argv);

// Shows the main window without waiting.
void StartUp(MainWindow& window);
