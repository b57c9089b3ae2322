#pragma once
#include <QList>
#include <QString>
#include <QWidget>

// One mark of the centimetre ruler: a number centred on its centimetre, or a tick.
struct RulerMark {
    enum Kind { Number, HalfTick, QuarterTick };
    Kind kind;
    double centimetres;
    QString label; // numbers: the number after one blank
    double top, bottom; // ticks: their ends, as parts of the ruler's height
};

// The marks at every quarter centimetre from 0 to 48, left to right; 0 has none.
QList<RulerMark> rulerMarks();

// The centimetre ruler above the document (picRuler).
class Ruler : public QWidget {
    Q_OBJECT
public:
    explicit Ruler(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
