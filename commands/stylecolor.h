#pragma once
// The window colour scheme the style commands choose, for the windows that read it when they open.

#include <QColor>
#include <QString>

inline const QString OwnStyleColour = QString::number(188 | 210 << 8 | 244 << 16); // RGB(188,210,244)
inline const QString SystemStyleColour = QString::number(qint32(0x8000000F));      // the 3-D face colour

// 普通风格: the program's own flat look; XP风格: the desktop's look.
enum class WindowStyle { Own, System };

// The colour a style colour value stands for: an RGB value as decimal text (red in the low byte)
// or, negative, a system colour by its index; invalid while it is empty (controls keep their own
// colours).
QColor styleColour(const QString& value);
