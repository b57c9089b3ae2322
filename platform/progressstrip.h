#pragma once
#include "conversion/progress.h"

#include <QElapsedTimer>

class QFrame;
class QWidget;

// The window's progress strip: a frame and its fill. Setting the fill lets
// pending window events run about every 30 ms, without user input, so the strip moves and the
// window repaints while no click can start another command. The fill's edge is one pixel that
// darkens as the fill goes on within it: work of a minute moves the strip many times a second,
// though hundreds of pixels wide it grows a whole pixel only every tenth of a second.
class WindowProgressStrip : public ProgressStrip {
public:
    WindowProgressStrip(QFrame* frame, QWidget* fill);
    void show() override;
    double width() const override;
    void setFill(double twips) override;
    void yield() override;

private:
    void shadeEdge(int column, int shade);

    QFrame* frame_;
    QWidget* fill_;
    QWidget* edge_;
    int edgeShade_ = 0;
    QElapsedTimer sinceYield_;
};
