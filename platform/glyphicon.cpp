#include "glyphicon.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

QIcon glyphIcon(const QString& glyphOrCaption)
{
    static const QRegularExpression accelerator(QStringLiteral("\\(&.*\\)|&"));
    QString glyph = QString(glyphOrCaption).remove(accelerator);
    if (glyph.size() > 2)
        glyph.truncate(1);
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient face(0, 0, 0, size);
        face.setColorAt(0, QColor(236, 243, 252));
        face.setColorAt(1, QColor(188, 210, 244));
        painter.setPen(QColor(96, 128, 176));
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(glyph.size() > 1 ? size * 9 / 20 : size * 7 / 10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(24, 56, 120));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
