#pragma once
// A calculator button drawn in code: a white face at rest, a raised gradient while hovered, a
// sunken one while pressed; 清除 and 退出 turn amber while a mouse button is held on them. It acts when a mouse button
// goes down on it (any mouse button), takes no keyboard focus, and reports the pointer entering and leaving it.

#include <QWidget>

class CalculatorButton : public QWidget {
    Q_OBJECT
public:
    enum class Look { Plain, Raised, Sunken, Held };

    CalculatorButton(const QString& caption, QWidget* parent);

    QString caption() const { return caption_; }
    Look look() const { return look_; }
    void setLook(Look look);

signals:
    void pressedDown(Qt::MouseButton button);
    void released();
    // A left-button press and release on the button.
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString caption_;
    Look look_ = Look::Plain;
};
