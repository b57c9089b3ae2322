#pragma once
// The window styles the style commands choose, and the back colour each gives the windows.

#include <QColor>

// 普通风格: the program's own flat look; XP风格: the desktop's look.
enum class WindowStyle { Own, System };

// The program's own light blue, or the desktop's face of buttons.
QColor styleColour(WindowStyle style);
