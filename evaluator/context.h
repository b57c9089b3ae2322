#pragma once
// One evaluation's surroundings and bounds: its clock, its time limit and what it has built.

#include "evaluator.h"

#include <QElapsedTimer>

namespace Evaluator {

class Context {
public:
    explicit Context(const Environment& environment);

    // Fails once the evaluation has run past its time limit; before that lets the caller's
    // window repaint about every 30 ms.
    void checkTime();
    // Counts a string of this many characters about to be built: one beyond MaxStringLength, or
    // beyond what one evaluation may build, runs out of string space.
    void reserveString(qint64 characters);
    // A string extended in place to this length by this many characters.
    void extendString(qint64 characters, qint64 added);
    // The same for an array of this many elements: beyond MaxArrayLength it runs out of memory.
    void reserveArray(qint64 elements);
    // An array grown to this many elements by this many.
    void extendArray(qint64 elements, qint64 added);

    // The clock is read once, so that every Now and Timer of one expression agree.
    const QDateTime& now();
    int currentYear() { return now().date().year(); }

private:
    void reserveBytes(qint64 bytes, int failure);

    const Environment& environment_;
    QElapsedTimer running_;
    qint64 lastPause_ = 0;
    qint64 built_ = 0;
    std::optional<QDateTime> now_;
};

} // namespace Evaluator
