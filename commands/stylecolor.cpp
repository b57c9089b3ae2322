#include "commands/stylecolor.h"

#include <QGuiApplication>
#include <QPalette>

QColor styleColour(const QString& value)
{
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    if (!isNumber)
        return {};
    // The only system colour a style holds is the face of 3-D elements: the desktop's button colour.
    if (number < 0)
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(int(number & 0xFF), int(number >> 8 & 0xFF), int(number >> 16 & 0xFF));
}
