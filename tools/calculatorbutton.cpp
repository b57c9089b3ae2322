#include "calculatorbutton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor Light(239, 244, 250);
const QColor Deep(177, 201, 239);
const QColor HeldTop(252, 254, 140);
const QColor HeldBottom(252, 190, 116);

QLinearGradient faceGradient(CalculatorButton::Look look, int height)
{
    using Look = CalculatorButton::Look;
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, look == Look::Raised ? Light : look == Look::Sunken ? Deep : HeldTop);
    gradient.setColorAt(1, look == Look::Raised ? Deep : look == Look::Sunken ? Light : HeldBottom);
    return gradient;
}

} // namespace

CalculatorButton::CalculatorButton(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void CalculatorButton::setLook(Look look)
{
    if (look_ == look)
        return;
    look_ = look;
    update();
}

void CalculatorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect face = rect().adjusted(0, 0, -1, -1);
    if (look_ == Look::Plain)
        painter.fillRect(rect(), Qt::white);
    else
        painter.fillRect(rect(), faceGradient(look_, height()));
    // A raised edge at rest and hovered, a sunken one while pressed or held.
    const QColor bright = Qt::white;
    const QColor dark(112, 128, 160);
    const bool sunken = look_ == Look::Sunken || look_ == Look::Held;
    painter.setPen(sunken ? dark : bright);
    painter.drawLine(face.topLeft(), face.topRight());
    painter.drawLine(face.topLeft(), face.bottomLeft());
    painter.setPen(sunken ? bright : dark);
    painter.drawLine(face.bottomLeft(), face.bottomRight());
    painter.drawLine(face.topRight(), face.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(rect().translated(sunken ? 1 : 0, sunken ? 1 : 0), Qt::AlignCenter, caption_);
}

void CalculatorButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressedDown(event->button());
}

void CalculatorButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit released();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void CalculatorButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit entered();
}

void CalculatorButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit left();
}
