#include "conversion/textdifference.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// How far ahead of a point of disagreement the search for agreement looks, in each text.
constexpr qsizetype Window = 64;
// Equal characters that make a place of agreement by themselves.
constexpr qsizetype AnchorLength = 8;
// Equal characters between two character-for-character changes that do not part them: one edit
// of the document costs more than writing a few of its characters again.
constexpr qsizetype GapToMerge = 4;
// Steps an exact comparison of one stretch may take, and the most differences it looks for.
constexpr qint64 ExactBudget = qint64(1) << 22;
constexpr qsizetype MostExactDifferences = 1024;
// Pairs of characters a stretch written in place of another may compare, one with each.
constexpr qint64 MostPairs = qint64(1) << 16;

// The characters a rewrite keeps where it keeps the text's shape: paragraph and line breaks, and
// the object character that holds a picture's place.
bool keepsShape(QChar c) { return c == u'\r' || c == u'\n' || c == QChar::ObjectReplacementCharacter; }

qsizetype commonLength(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    return std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first - a.begin();
}

qsizetype commonTailLength(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    return std::mismatch(a.rbegin(), a.rbegin() + shorter, b.rbegin()).first - a.rbegin();
}

class StretchFinder {
public:
    StretchFinder(QStringView before, QStringView after, const DifferenceProgress& progress)
        : a_(before), b_(after), progress_(progress)
    {}

    std::vector<DifferingStretch> find()
    {
        qsizetype i = 0;
        qsizetype j = 0;
        qsizetype reported = 0;
        while (true) {
            const qsizetype k = commonLength(a_.sliced(i), b_.sliced(j));
            i += k;
            j += k;
            if (i == a_.size() && j == b_.size())
                break;
            const auto [endA, endB] = agreementAfter(i, j);
            compareBetween(i, endA, j, endB);
            i = endA;
            j = endB;
            if (progress_ && i - reported > (qsizetype(1) << 16)) {
                reported = i;
                progress_(double(i) / double(a_.size()));
            }
        }
        return normalised();
    }

private:
    struct Agreement {
        qsizetype x = 0;
        qsizetype y = 0;
        qsizetype cost = 0;
        qsizetype run = 0;
        qsizetype skew = 0;
    };

    // How far the texts agree from (x, y) on, and whether that is enough to take the comparison
    // up there: a run of AnchorLength characters, a run to both ends, or a shorter run that holds
    // a break or an object character and ends where the texts disagree (not where one of them
    // ends while the other goes on).
    enum class Strength { None, Shape, Full };
    Strength agreementFrom(qsizetype x, qsizetype y, qsizetype& run) const
    {
        run = 0;
        bool shape = false;
        bool uniform = true;
        while (run < AnchorLength && x + run < a_.size() && y + run < b_.size() && a_[x + run] == b_[y + run]) {
            shape = shape || keepsShape(a_[x + run]);
            uniform = uniform && a_[x + run] == a_[x];
            ++run;
        }
        const bool endA = x + run == a_.size();
        const bool endB = y + run == b_.size();
        // A run of one character over and over (spaces that indent or fill) is met by chance in
        // both texts wherever either holds such a run: no place of agreement by itself.
        if ((run >= AnchorLength && !uniform) || (endA && endB))
            return Strength::Full;
        return shape && !endA && !endB ? Strength::Shape : Strength::None;
    }

    // The nearest place of agreement in the windows [p, p + spanA) and [q, q + spanB): the one
    // that passes over the fewest characters in both, then shares the most, then skews the
    // least. A full agreement goes before a nearer one that only a break makes, unless that is
    // nearer by more than a full agreement's length: a break alone is easily met by chance.
    std::optional<Agreement> agreementNear(qsizetype p, qsizetype q, qsizetype spanA, qsizetype spanB) const
    {
        const QStringView window = b_.sliced(q, std::min(spanB, b_.size() - q));
        std::optional<Agreement> full;
        std::optional<Agreement> shape;
        const auto better = [](const std::optional<Agreement>& best, const Agreement& candidate) {
            return !best || candidate.cost < best->cost
                || (candidate.cost == best->cost
                    && (candidate.run > best->run || (candidate.run == best->run && candidate.skew < best->skew)));
        };
        const auto settled = [&](qsizetype cost) {
            return full && cost > full->cost && (!shape || cost > shape->cost + AnchorLength);
        };
        for (qsizetype dx = 0; dx < spanA && p + dx < a_.size(); ++dx) {
            if (settled(dx))
                break;
            const QChar c = a_[p + dx];
            for (qsizetype dy = window.indexOf(c); dy >= 0; dy = window.indexOf(c, dy + 1)) {
                Agreement candidate{p + dx, q + dy, dx + dy, 0, std::abs(dx - dy)};
                if (settled(candidate.cost))
                    break;
                switch (agreementFrom(candidate.x, candidate.y, candidate.run)) {
                case Strength::None: break;
                case Strength::Shape:
                    if (better(shape, candidate))
                        shape = candidate;
                    break;
                case Strength::Full:
                    if (better(full, candidate))
                        full = candidate;
                    break;
                }
            }
        }
        if (full && (!shape || full->cost <= shape->cost + AnchorLength))
            return full;
        return shape;
    }

    // The end of the paragraph both texts are in at (i, j), where it is as far from there in both
    // and they agree from there on: a rewrite that keeps every paragraph's length (a conversion
    // character for character) differs there only in characters, compared one for one.
    std::optional<std::pair<qsizetype, qsizetype>> sameParagraphEnd(qsizetype i, qsizetype j) const
    {
        constexpr qsizetype Farthest = qsizetype(1) << 16;
        const qsizetype x = a_.sliced(i, std::min(Farthest, a_.size() - i)).indexOf(u'\n');
        if (x < 0 || j + x >= b_.size() || b_[j + x] != u'\n' || b_.sliced(j, x).contains(u'\n'))
            return std::nullopt;
        const qsizetype back = x > 0 && a_[i + x - 1] == u'\r' && b_[j + x - 1] == u'\r' ? 1 : 0;
        if (back == 0 && x > 0 && (a_[i + x - 1] == u'\r' || b_[j + x - 1] == u'\r'))
            return std::nullopt;
        qsizetype run = 0;
        if (x - back == 0 || agreementFrom(i + x - back, j + x - back, run) == Strength::None)
            return std::nullopt;
        return std::pair{i + x - back, j + x - back};
    }

    // Where the texts agree again after disagreeing at (i, j): searched near there first, then
    // further on along the line the rest of the texts' lengths draws; the ends of both texts
    // where they never do.
    std::pair<qsizetype, qsizetype> agreementAfter(qsizetype i, qsizetype j) const
    {
        if (const std::optional<std::pair<qsizetype, qsizetype>> end = sameParagraphEnd(i, j))
            return *end;
        const double ratio
            = double(std::max<qsizetype>(1, b_.size() - j)) / double(std::max<qsizetype>(1, a_.size() - i));
        constexpr qsizetype MostSpan = 64 * Window;
        const qsizetype spanA = std::min(MostSpan, std::max(Window, qsizetype(double(Window) / ratio)));
        const qsizetype spanB = std::min(MostSpan, std::max(Window, qsizetype(double(Window) * ratio)));
        for (qsizetype p = i, q = j; p < a_.size() && q < b_.size(); p += spanA, q += spanB)
            if (const std::optional<Agreement> found = agreementNear(p, q, spanA, spanB))
                return {found->x, found->y};
        return {a_.size(), b_.size()};
    }

    void add(qsizetype before, qsizetype beforeLength, qsizetype after, qsizetype afterLength)
    {
        if (beforeLength == 0 && afterLength == 0)
            return;
        stretches_.push_back({before, beforeLength, after, afterLength});
    }

    // The stretch [i0, i1) of the text before against [j0, j1) of the text after, which begin
    // with a disagreement.
    void compareBetween(qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1)
    {
        const qsizetype tail = commonTailLength(a_.sliced(i0, i1 - i0), b_.sliced(j0, j1 - j0));
        i1 -= tail;
        j1 -= tail;
        const qsizetype la = i1 - i0;
        const qsizetype lb = j1 - j0;
        if (la == 0 || lb == 0) {
            add(i0, la, j0, lb);
        } else if (la == lb) {
            compareCharacterForCharacter(i0, j0, la);
        } else if (!compareExactly(i0, i1, j0, j1)) {
            add(i0, la, j0, lb);
        }
    }

    // Texts of one length: each character stands for the one at its place.
    void compareCharacterForCharacter(qsizetype i0, qsizetype j0, qsizetype length)
    {
        qsizetype at = 0;
        while (at < length) {
            while (at < length && a_[i0 + at] == b_[j0 + at])
                ++at;
            if (at == length)
                break;
            const qsizetype start = at;
            qsizetype end = at;
            while (end < length) {
                while (end < length && a_[i0 + end] != b_[j0 + end])
                    ++end;
                qsizetype equal = end;
                while (equal < length && equal - end < GapToMerge && a_[i0 + equal] == b_[j0 + equal])
                    ++equal;
                if (equal == length || equal - end >= GapToMerge)
                    break;
                end = equal;
            }
            add(i0 + start, end - start, j0 + start, end - start);
            at = end;
        }
    }

    // The fewest insertions and removals that turn one stretch into the other (Myers' greedy
    // walk), while they are few enough to be found within the budget.
    bool compareExactly(qsizetype i0, qsizetype i1, qsizetype j0, qsizetype j1)
    {
        const QStringView a = a_.sliced(i0, i1 - i0);
        const QStringView b = b_.sliced(j0, j1 - j0);
        const qsizetype n = a.size();
        const qsizetype m = b.size();
        const qsizetype most = std::min<qsizetype>(MostExactDifferences, qsizetype(ExactBudget / (n + m)));
        if (std::abs(n - m) > most)
            return false;
        const qsizetype offset = most + 1;
        std::vector<qsizetype> v(2 * offset + 1, 0);
        std::vector<std::vector<qsizetype>> trace;
        qsizetype found = -1;
        for (qsizetype d = 0; d <= most && found < 0; ++d) {
            trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
            for (qsizetype k = -d; k <= d; k += 2) {
                qsizetype x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                             : v[offset + k - 1] + 1;
                qsizetype y = x - k;
                while (x < n && y < m && a[x] == b[y]) {
                    ++x;
                    ++y;
                }
                v[offset + k] = x;
                if (x >= n && y >= m) {
                    found = d;
                    break;
                }
            }
        }
        // Stretches that share less than half of the shorter one have little in common but
        // chance characters: one replacement serves them better than many small ones.
        if (found < 0 || (n + m - found) < std::min(n, m))
            return false;
        // Back from the end: each difference is one step off the diagonal; steps with no shared
        // run between them make one stretch.
        std::vector<DifferingStretch> reversed;
        qsizetype x = n;
        qsizetype y = m;
        for (qsizetype d = found; d > 0; --d) {
            const std::vector<qsizetype>& v = trace[std::size_t(d)];
            const auto at = [&](qsizetype k) { return v[std::size_t(k + d)]; };
            const qsizetype k = x - y;
            const bool insertion = k == -d || (k != d && at(k - 1) < at(k + 1));
            const qsizetype previousK = insertion ? k + 1 : k - 1;
            const qsizetype previousX = at(previousK);
            const qsizetype previousY = previousX - previousK;
            const qsizetype endX = insertion ? previousX : previousX + 1;
            const qsizetype endY = insertion ? previousY + 1 : previousY;
            if (!reversed.empty() && reversed.back().before == endX && reversed.back().after == endY) {
                DifferingStretch& later = reversed.back();
                later.beforeLength += endX - previousX;
                later.afterLength += endY - previousY;
                later.before = previousX;
                later.after = previousY;
            } else {
                reversed.push_back({previousX, endX - previousX, previousY, endY - previousY});
            }
            x = previousX;
            y = previousY;
        }
        for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
            add(i0 + it->before, it->beforeLength, j0 + it->after, it->afterLength);
        return true;
    }

    // Whether a stretch boundary at this place of a text falls between the two halves of a break
    // or of a surrogate pair.
    static bool splits(QStringView text, qsizetype at)
    {
        if (at <= 0 || at >= text.size())
            return false;
        return (text[at - 1] == u'\r' && text[at] == u'\n')
            || (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate());
    }

    // The stretches widened by a character where a boundary would part a break or a surrogate
    // pair (the character beside it is shared by both texts), and joined where they then meet.
    std::vector<DifferingStretch> normalised()
    {
        std::vector<DifferingStretch> result;
        result.reserve(stretches_.size());
        for (DifferingStretch s : stretches_) {
            while (splits(a_, s.before) || splits(b_, s.after)) {
                --s.before;
                --s.after;
                ++s.beforeLength;
                ++s.afterLength;
            }
            while (splits(a_, s.before + s.beforeLength) || splits(b_, s.after + s.afterLength)) {
                ++s.beforeLength;
                ++s.afterLength;
            }
            if (!result.empty() && result.back().before + result.back().beforeLength >= s.before) {
                DifferingStretch& last = result.back();
                last.beforeLength = s.before + s.beforeLength - last.before;
                last.afterLength = s.after + s.afterLength - last.after;
            } else {
                result.push_back(s);
            }
        }
        return result;
    }

    QStringView a_;
    QStringView b_;
    const DifferenceProgress& progress_;
    std::vector<DifferingStretch> stretches_;
};

} // namespace

std::vector<DifferingStretch> differingStretches(QStringView before, QStringView after,
                                                 const DifferenceProgress& progress)
{
    return StretchFinder(before, after, progress).find();
}

std::vector<qsizetype> replacedCharacters(QStringView replaced, QStringView written)
{
    const qsizetype n = replaced.size();
    const qsizetype m = written.size();
    std::vector<qsizetype> sources(std::size_t(n > 0 ? m : 0));
    if (n == 0 || m == 0)
        return sources;
    if (n == m || qint64(n) * qint64(m) > MostPairs) {
        for (qsizetype k = 0; k < m; ++k)
            sources[std::size_t(k)]
                = n == m ? k : std::min(n - 1, qsizetype((double(k) + 0.5) * double(n) / double(m)));
        return sources;
    }
    // The cost of turning every beginning of one into every beginning of the other, a character
    // of another case costing half a replacement; then back along the cheapest road, putting
    // characters in rather than pairing them where both cost the same, so that a character put
    // in stands for the one before it (ß, SS).
    const auto cell = [m](qsizetype i, qsizetype j) { return std::size_t(i * (m + 1) + j); };
    const auto replacing = [](QChar a, QChar b) { return a == b ? 0 : a.toCaseFolded() == b.toCaseFolded() ? 1 : 2; };
    std::vector<int> cost(std::size_t((n + 1) * (m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        cost[cell(i, 0)] = int(2 * i);
    for (qsizetype j = 0; j <= m; ++j)
        cost[cell(0, j)] = int(2 * j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            cost[cell(i, j)] = std::min({cost[cell(i - 1, j - 1)] + replacing(replaced[i - 1], written[j - 1]),
                                         cost[cell(i - 1, j)] + 2, cost[cell(i, j - 1)] + 2});
    std::vector<qsizetype> paired(std::size_t(m), -1);
    for (qsizetype i = n, j = m; i > 0 && j > 0;) {
        const int here = cost[cell(i, j)];
        if (here == cost[cell(i, j - 1)] + 2) {
            --j;
        } else if (here == cost[cell(i - 1, j - 1)] + replacing(replaced[i - 1], written[j - 1])) {
            paired[std::size_t(j - 1)] = i - 1;
            --i;
            --j;
        } else {
            --i;
        }
    }
    qsizetype last = -1;
    for (qsizetype k = 0; k < m; ++k) {
        if (paired[std::size_t(k)] >= 0)
            last = paired[std::size_t(k)];
        sources[std::size_t(k)] = last;
    }
    // Put in before any pair: the first paired character, or the first replaced one.
    const auto first = std::find_if(paired.begin(), paired.end(), [](qsizetype p) { return p >= 0; });
    const qsizetype front = first == paired.end() ? 0 : *first;
    for (qsizetype k = 0; k < m && sources[std::size_t(k)] < 0; ++k)
        sources[std::size_t(k)] = front;
    return sources;
}
