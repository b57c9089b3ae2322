#include "commands/stylecolor.h"

#include <QGuiApplication>
#include <QPalette>

QColor styleColour(WindowStyle style)
{
    switch (style) {
    case WindowStyle::Own: return QColor(188, 210, 244);
    case WindowStyle::System: break;
    }
    return QGuiApplication::palette().color(QPalette::Button);
}
