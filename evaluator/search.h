#pragma once
// Finding one text in another in time linear in their lengths, whatever they hold: the library's
// searches slow down to the product of the two lengths on texts such as "aaa…a" and "baa…a",
// which no time limit could interrupt. Knuth, Morris and Pratt's table of the pattern's borders.

#include <QByteArrayView>
#include <QStringView>
#include <vector>

namespace Evaluator {

class TextFinder {
public:
    // A textual search ignores case (each unit case-folded); a binary one compares code units.
    TextFinder(QStringView pattern, bool ignoreCase);

    // The first match starting at or after from; -1 when there is none. The pattern is not empty.
    qsizetype firstIn(QStringView text, qsizetype from) const;
    // The last match starting at or before lastStart; -1 when there is none.
    qsizetype lastIn(QStringView text, qsizetype lastStart) const;

private:
    char16_t unit(QChar c) const;

    bool ignoreCase_;
    std::vector<char16_t> forward_, backward_;
    std::vector<qsizetype> forwardBorders_, backwardBorders_;
};

// The first match of pattern in bytes at or after from, -1 when there is none; ASCII letters
// match whatever their case when ignoreCase.
qsizetype findBytes(QByteArrayView bytes, QByteArrayView pattern, qsizetype from, bool ignoreCase);

} // namespace Evaluator
