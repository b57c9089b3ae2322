#include "platform/windowlook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

void paintWindowWash(QWidget& window)
{
    QPainter painter(&window);
    QLinearGradient wash(0, 0, 0, window.height());
    wash.setColorAt(0, QColor(236, 242, 252));
    wash.setColorAt(1, QColor(200, 216, 240));
    painter.fillRect(window.rect(), wash);
}

void giveButtonLook(QPushButton& button)
{
    button.setStyleSheet(
        QStringLiteral("QPushButton { background-color: rgb(212, 222, 244); border: 1px solid rgb(128, 148, 196);"
                       " border-radius: 3px; }"
                       "QPushButton:hover { background-color: rgb(226, 234, 250); }"
                       "QPushButton:pressed { background-color: rgb(190, 204, 236); }"
                       "QPushButton:disabled { color: rgb(150, 150, 150); }"));
}
