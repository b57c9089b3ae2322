#include "ruler.h"

#include <QPainter>

Ruler::Ruler(QWidget* parent) : QWidget(parent) {}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
