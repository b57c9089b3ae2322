/*
 * Runs Knuth-Morris-Pratt matching. bordersOf builds a pattern's border table once, and walk runs
 * that pattern over any sequence of units, forward or backward, in one pass that never steps back.
 * TextFinder keeps the pattern and its reverse, each with its own table: firstIn walks forward,
 * and lastIn walks the reversed pattern from the right. findBytes does the same for bytes, folding
 * case for ASCII letters only.
 */
#include "search.h"

#include <algorithm>

namespace Evaluator {

namespace {

template <typename Unit>
std::vector<qsizetype> bordersOf(const std::vector<Unit>& p)
{
    // border[i] is the length of the longest proper prefix of p[0..i] that also ends at i: for
    // "abab" the table is 0, 0, 1, 2.
    std::vector<qsizetype> border(p.size(), 0);
    for (std::size_t i = 1, k = 0; i < p.size(); ++i) {
        while (k > 0 && p[i] != p[k])
            k = static_cast<std::size_t>(border[k - 1]);
        if (p[i] == p[k])
            ++k;
        border[i] = static_cast<qsizetype>(k);
    }
    return border;
}

// Walks the units given by unitAt(i) for i in [begin, end) by step; the position of the unit
// at which the pattern is complete, or -1.
template <typename Unit, typename UnitAt>
qsizetype walk(const std::vector<Unit>& p, const std::vector<qsizetype>& border, UnitAt unitAt, qsizetype begin,
               qsizetype end, qsizetype step)
{
    std::size_t k = 0;
    for (qsizetype i = begin; i != end; i += step) {
        const Unit c = unitAt(i);
        // On a mismatch, k falls back along the borders instead of moving i back, which keeps the
        // walk linear.
        while (k > 0 && c != p[k])
            k = static_cast<std::size_t>(border[k - 1]);
        if (c == p[k] && ++k == p.size())
            return i;
    }
    return -1;
}

unsigned char foldedByte(char b, bool ignoreCase)
{
    const auto u = static_cast<unsigned char>(b);
    return ignoreCase && u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

} // namespace

TextFinder::TextFinder(QStringView pattern, bool ignoreCase) : ignoreCase_(ignoreCase)
{
    forward_.reserve(static_cast<std::size_t>(pattern.size()));
    for (QChar c : pattern)
        forward_.push_back(unit(c));
    backward_.assign(forward_.rbegin(), forward_.rend());
    forwardBorders_ = bordersOf(forward_);
    backwardBorders_ = bordersOf(backward_);
}

char16_t TextFinder::unit(QChar c) const
{
    // Folding one unit at a time keeps the pattern and the text one to one, so positions and
    // lengths line up.
    return ignoreCase_ ? static_cast<char16_t>(QChar::toCaseFolded(c.unicode())) : c.unicode();
}

qsizetype TextFinder::firstIn(QStringView text, qsizetype from) const
{
    const auto m = static_cast<qsizetype>(forward_.size());
    if (from < 0 || text.size() - from < m)
        return -1;
    const qsizetype last = walk(
        forward_, forwardBorders_, [&](qsizetype i) { return unit(text[i]); }, from, text.size(), 1);
    return last < 0 ? -1 : last - m + 1;
}

qsizetype TextFinder::lastIn(QStringView text, qsizetype lastStart) const
{
    const auto m = static_cast<qsizetype>(backward_.size());
    const qsizetype end = std::min(lastStart + m, text.size()); // one past the last unit a match may use
    if (lastStart < 0 || end < m)
        return -1;
    // Walking the reversed pattern from right to left, a match completes at its first unit, so the
    // result is already a start: in "abcab" with "ab" and lastStart 3, the walk returns 3.
    return walk(
        backward_, backwardBorders_, [&](qsizetype i) { return unit(text[i]); }, end - 1, -1, -1);
}

qsizetype findBytes(QByteArrayView bytes, QByteArrayView pattern, qsizetype from, bool ignoreCase)
{
    std::vector<unsigned char> p;
    for (char b : pattern)
        p.push_back(foldedByte(b, ignoreCase));
    if (from < 0 || bytes.size() - from < pattern.size())
        return -1;
    const qsizetype last = walk(
        p, bordersOf(p), [&](qsizetype i) { return foldedByte(bytes[i], ignoreCase); }, from, bytes.size(), 1);
    return last < 0 ? -1 : last - pattern.size() + 1;
}

} // namespace Evaluator
