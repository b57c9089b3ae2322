#pragma once
#include <QWidget>

// The centimetre ruler above the document.
class Ruler : public QWidget {
    Q_OBJECT
public:
    explicit Ruler(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
