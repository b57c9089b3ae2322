#include "converters.h"

#include "conversion/bytepairs.h"
#include "conversion/codepage.h"
#include "conversion/codetables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

// The walk goes character by character instead of byte by byte. Before each character either no
// byte is pending or exactly one is: the last byte of the character before, which found no
// partner yet. With p that pending byte and the character's bytes l t (or its single byte l):
//   nothing pending: l t pair -> their entry; otherwise l alone and t pending.
//                    A single byte that can start a pair is left pending; any other is written.
//   p pending:       p l pair -> their entry, then t pending (a single byte: nothing);
//                    otherwise p alone, then as with nothing pending.
// Everything but the pairing of p with l follows from the character alone, so each converter
// keeps one precomputed step per UTF-16 unit, and only one bit (pending or not) carries from
// character to character. With nothing pending, a character that pairs or passes on its own -
// most text - is written at once from a table of what it writes, eight at a time; the others go
// one by one without branches, since GBK text walked as BIG5 (and the reverse) makes the pending
// bit, and any branch on it, unpredictable.
// Where groups keep failing under the BIG5 rule, runs go to the walk byte by byte of bytepairs.h.
//
// What a character or a pair writes is kept as two units (BytePairs::Units), stored whole: the
// result has room for the units stored beyond the end.

namespace {

using CodeTables::NoCounterpart;

// An index rule as the two parts of an index: rowStart(b1) + column(b2), a pair when the sum
// lies in [0, entries).
struct IndexRule {
    int (*rowStart)(std::uint8_t);
    int (*column)(std::uint8_t);
    int entries;

    bool pairs(unsigned b1, unsigned b2) const { return index(b1, b2) >= 0; }
    int index(unsigned b1, unsigned b2) const
    {
        const int i = rowStart(std::uint8_t(b1)) + column(std::uint8_t(b2));
        return i >= 0 && i < entries ? i : -1;
    }
};

constexpr IndexRule GbkRule{CodeTables::gbkRowStart, CodeTables::gbkColumn, CodeTables::GbkEntries};
constexpr IndexRule Big5Rule{CodeTables::big5RowStart, CodeTables::big5Column, CodeTables::Big5Entries};

using BytePairs::TwoSpaces;
using BytePairs::unitCount;
using BytePairs::Units;

// Low enough that no row start plus it is an index, high enough for 16 bits.
constexpr int NoColumn = -30000;
static_assert(NoColumn + CodeTables::gbkRowStart(0xFF) < 0 && NoColumn + CodeTables::big5RowStart(0xFF) < 0);
static_assert(CodeTables::gbkRowStart(0) >= -0x8000 && CodeTables::big5RowStart(0) >= -0x8000);

// One UTF-16 unit as one converter walks it.
struct CharStep {
    Units alone; // what it writes when nothing is pending (aloneCount units of it)
    char16_t lastAlone; // its last byte written alone, when that byte is left pending and finds no partner
    std::int16_t column; // of its first byte, as a second byte after a pending one
    std::int16_t rowStart; // of its last byte, as a first byte before the next character
    std::uint8_t aloneCount; // 0 (its only byte is left pending), 1, or 2 (two spaces)
    std::uint8_t pendingAfter; // bit 0: whether its last byte is left pending when it did not pair
                               // with a pending byte; bit 1: when it did (a double-byte character)
};

// A byte that a walk byte by byte leaves over, for the walk character by character to go on with.
struct LoneByte {
    char16_t single; // the byte written alone
    std::int16_t rowStart; // as a first byte
    bool startsPairs; // whether any byte after it could pair with it
};

class ConverterSteps {
public:
    ConverterSteps(const IndexRule& rule, std::span<const std::uint16_t> table)
        : entries_(table.size()), steps_(new CharStep[0x10000]), direct_(new Units[0x10000])
    {
        std::transform(table.begin(), table.end(), entries_.begin(), [](std::uint16_t entry) {
            return entry == NoCounterpart ? TwoSpaces : Units(Cp936::charOf(entry));
        });
        std::array<char16_t, 256> singles{};
        std::array<bool, 256> startsPairs{};
        for (unsigned b1 = 0; b1 < 256; ++b1) {
            singles[b1] = Cp936::charOf(static_cast<std::uint16_t>(b1));
            for (unsigned b2 = 0; b2 < 256 && !startsPairs[b1]; ++b2)
                startsPairs[b1] = rule.pairs(b1, b2);
        }
        for (int u = 0; u < 0x10000; ++u) {
            CharStep& step = steps_[u];
            const std::uint16_t code = Cp936::codeOf(char16_t(u));
            if (code == Cp936::NoCode) {
                // It passes as itself, and no pair reaches across it: its column pairs with
                // nothing and it leaves nothing pending.
                step = {Units(u), char16_t(u), NoColumn, NoColumn, 1, 0};
                continue;
            }
            const bool doubleByte = code > 0xFF;
            const unsigned first = doubleByte ? code >> 8 : code, last = code & 0xFF;
            step.lastAlone = singles[last];
            step.column = std::int16_t(std::max(rule.column(std::uint8_t(first)), NoColumn));
            step.rowStart = std::int16_t(rule.rowStart(std::uint8_t(last)));
            if (doubleByte) {
                const int index = rule.index(first, last);
                step.alone = index >= 0 ? entries_[index] : Units(singles[first]);
                step.aloneCount = std::uint8_t(unitCount(step.alone));
                step.pendingAfter = std::uint8_t((index >= 0 ? 0 : 1) | 2);
            } else {
                step.alone = Units(singles[first]);
                step.aloneCount = startsPairs[first] ? 0 : 1;
                step.pendingAfter = startsPairs[first] ? 1 : 0;
            }
        }
        for (int u = 0; u < 0x10000; ++u) {
            const CharStep& step = steps_[u];
            direct_[u] = step.aloneCount > 0 && !(step.pendingAfter & 1) ? step.alone : NotDirect;
        }
        asciiUnchanged_ = true;
        for (char16_t u = 0; u < 0x80; ++u)
            asciiUnchanged_ = asciiUnchanged_ && direct_[u] == u;
        for (unsigned b = 0; b < 256; ++b)
            loneBytes_[b] = {singles[b], std::int16_t(rule.rowStart(std::uint8_t(b))), startsPairs[b]};
        bytePairs_
            = BytePairs::Walk::of([&rule](unsigned b1, unsigned b2) { return rule.index(b1, b2); }, entries_, singles);
    }

    // What a character writes when nothing is pending, if it leaves nothing pending; NotDirect
    // for any other character.
    static constexpr Units NotDirect = 0xFFFFFFFF;
    const Units* direct() const { return direct_.get(); }
    // Whether ASCII passes unchanged when nothing is pending, so that runs of it can be copied.
    bool asciiUnchanged() const { return asciiUnchanged_; }
    const CharStep* steps() const { return steps_.get(); }
    // What each index writes.
    const Units* entries() const { return entries_.data(); }
    unsigned entryCount() const { return unsigned(entries_.size()); }
    // The walk byte by byte, or null where the rule does not allow it.
    const BytePairs::Walk* bytePairs() const { return bytePairs_.get(); }
    // Each byte as a pending byte.
    const LoneByte* loneBytes() const { return loneBytes_.data(); }

private:
    std::vector<Units> entries_;
    std::unique_ptr<CharStep[]> steps_;
    std::unique_ptr<Units[]> direct_;
    bool asciiUnchanged_ = false;
    std::array<LoneByte, 256> loneBytes_;
    std::unique_ptr<BytePairs::Walk> bytePairs_;
};

// Characters taken together when nothing is pending.
constexpr int Group = BytePairs::AsciiGroup;
using BytePairs::allAscii;

// Positions the walk covers from p to end: one per byte and one per character passed through.
qsizetype positions(const char16_t* p, const char16_t* end) { return (end - p) + BytePairs::doubleByteCount(p, end); }

// The fill of the strip: scale = width / n (n = the last position), updated each time the walk
// has gone about n / 100 positions further (at every step when that is 0), each update followed
// by a yield.
class Fill {
public:
    Fill(ProgressStrip& strip, qsizetype positions)
        : strip_(strip), last_(positions - 1), fillStep_(std::max<qsizetype>(last_ / 100, 1)),
          scale_(last_ > 0 ? strip.width() / double(last_) : 0)
    {
        strip_.show();
        strip_.setFill(0);
    }

    // Shows the walk at position, if it has gone a fill step since the last update.
    void reach(qsizetype position)
    {
        if (last_ <= 0 || position < next_)
            return; // one byte has no scale: the fill stays empty until the end
        strip_.setFill(double(std::min(position, last_)) * scale_);
        strip_.yield();
        next_ = (position / fillStep_ + 1) * fillStep_;
    }

    void finish() { strip_.setFill(strip_.width()); }

private:
    ProgressStrip& strip_;
    const qsizetype last_;
    const qsizetype fillStep_;
    const double scale_;
    qsizetype next_ = fillStep_;
};

// What the walk carries from one character to the next.
struct WalkState {
    unsigned pending = 0; // 1 when a byte is pending
    std::int16_t rowStart = NoColumn; // of the pending byte
    Units lastAlone = 0; // the pending byte written alone
};

// Characters taken one by one once a group stopped, at first and at most.
constexpr int SlowRun = 16, MaxSlowRun = 4096;
// Runs walked byte by byte: at least so many characters.
constexpr int MinByteRun = 32;

template <unsigned Entries>
class Walker {
    struct Tables {
        const CharStep* steps;
        const Units* direct;
        const Units* entries;
        bool copiesAscii;
        const BytePairs::Walk* bytePairs; // null: runs go character by character
        const LoneByte* loneBytes;
    };

public:
    explicit Walker(const ConverterSteps& converter)
        : tables_{converter.steps(),          converter.direct(),    converter.entries(),
                  converter.asciiUnchanged(), converter.bytePairs(), converter.loneBytes()}
    {}

    // Walks the characters from p to end, writing from out on; returns the end of what it wrote.
    char16_t* walk(const char16_t* p, const char16_t* const end, char16_t* out)
    {
        // Kept in locals, which the compiler can hold in registers: the stores to out might
        // otherwise reach the members, for all it knows.
        WalkState state = state_;
        const Tables tables = tables_;
        int run = run_;
        while (p != end) {
            if (!state.pending && end - p >= Group) {
                if (tables.copiesAscii && allAscii(p)) {
                    std::memcpy(out, p, Group * sizeof(char16_t));
                    out += Group;
                    p += Group;
                    continue;
                }
                if (writeGroup(tables, p, out)) {
                    p += Group;
                    run = std::max(run / 2, 1);
                    continue;
                }
                // A group that does not go at once hints at text full of such characters: the
                // more groups fail, the longer the run before the next try; a group that goes
                // only halves it, as such text has them now and then.
                run = std::min(std::max(2 * run, SlowRun), MaxSlowRun);
            }
            const char16_t* const stop = p + std::min<qsizetype>(run, end - p);
            if (tables.bytePairs && stop - p >= MinByteRun)
                p = walkBytes(tables, p, stop, out, state);
            while (p < stop)
                out = step(tables, state, *p++, out);
        }
        state_ = state;
        run_ = run;
        return out;
    }

    // Writes what a pending byte at the end gives.
    char16_t* finish(char16_t* out)
    {
        if (state_.pending)
            *out++ = char16_t(state_.lastAlone);
        return out;
    }

    bool pending() const { return state_.pending; }

private:
    // A group of characters that each write on their own when nothing is pending, at once;
    // false, with nothing counted as written, when one of them does not.
    static bool writeGroup(const Tables& tables, const char16_t* p, char16_t*& out)
    {
        char16_t* o = out;
        Units all = 0;
        for (int k = 0; k < Group; ++k) {
            const Units units = tables.direct[p[k]];
            all |= units;
            std::memcpy(o, &units, sizeof units);
            o += unitCount(units);
        }
        // What a character writes has a zero or a space as its high half; NotDirect has more.
        if (all >> 16 > 0x20)
            return false;
        out = o;
        return true;
    }

    // Hands the run to the walk byte by byte, a pending byte with it, and takes a byte it
    // leaves over as pending.
    static const char16_t* walkBytes(const Tables& tables, const char16_t* p, const char16_t* stop, char16_t*& out,
                                     WalkState& state)
    {
        // A pending byte is the last byte of the character before.
        int carried = state.pending ? Cp936::codeOf(p[-1]) & 0xFF : -1;
        state.pending = 0;
        p = tables.bytePairs->walk(p, stop, out, carried);
        if (carried >= 0) {
            const LoneByte& lone = tables.loneBytes[carried];
            if (lone.startsPairs)
                state = {1, lone.rowStart, lone.single};
            else
                *out++ = lone.single;
        }
        return p;
    }

    // One character, whatever is pending: the outcomes are selected with masks, since the
    // compiler turns conditions into branches, which such text makes unpredictable.
    static char16_t* step(const Tables& tables, WalkState& state, char16_t c, char16_t* out)
    {
        const CharStep& s = tables.steps[c];
        const int index = state.rowStart + s.column;
        const unsigned paired = state.pending & unsigned(unsigned(index) < Entries); // p l
        const unsigned pairedMask = 0u - paired, pendingMask = 0u - state.pending;
        // The pending byte: with l their entry, or alone.
        const Units entry = tables.entries[unsigned(index) & pairedMask];
        const Units first = (entry & pairedMask) | (state.lastAlone & ~pairedMask);
        std::memcpy(out, &first, sizeof first);
        out += unitCount(first) & pendingMask;
        // Then the character on its own, unless its first byte went to the pair.
        std::memcpy(out, &s.alone, sizeof s.alone);
        out += s.aloneCount & ~pairedMask;
        state.pending = (s.pendingAfter >> paired) & 1;
        state.rowStart = s.rowStart;
        state.lastAlone = s.lastAlone;
        return out;
    }

    const Tables tables_;
    WalkState state_;
    int run_ = 1;
};

// The source in pieces between fill updates: their ends and the positions reached there.
struct Piece {
    qsizetype end;
    qsizetype positions;
};

// At most 256 pieces: fewer than one fill step each, so that every step has an update.
std::vector<Piece> pieces(QStringView source)
{
    const qsizetype length = std::max<qsizetype>(source.size() / 256, 1);
    std::vector<Piece> list;
    list.reserve(source.size() / length + 1);
    qsizetype reached = 0;
    for (qsizetype start = 0; start < source.size(); start += length) {
        const qsizetype end = std::min(start + length, source.size());
        reached += positions(source.utf16() + start, source.utf16() + end);
        list.push_back({end, reached});
    }
    return list;
}

template <unsigned Entries>
char16_t* walkPieces(QStringView source, const std::vector<Piece>& list, const ConverterSteps& converter, char16_t* out,
                     Fill& fill)
{
    Walker<Entries> walker(converter);
    qsizetype start = 0;
    for (const Piece& piece : list) {
        out = walker.walk(source.utf16() + start, source.utf16() + piece.end, out);
        start = piece.end;
        if (piece.end != source.size())
            fill.reach(piece.positions - walker.pending());
    }
    return walker.finish(out);
}

QString walk(const ConverterSteps& converter, QStringView source, ProgressStrip& strip)
{
    const std::vector<Piece> list = pieces(source);
    const qsizetype total = list.empty() ? 0 : list.back().positions;
    Fill fill(strip, total);
    if (source.isEmpty())
        return {};
    // No position gives more than one character, so the walk length bounds the result; room
    // beyond it for the units stored past what counts.
    QString result(total + BytePairs::StoreSlack, Qt::Uninitialized);
    auto* const start = reinterpret_cast<char16_t*>(result.data());
    char16_t* const end = converter.entryCount() == CodeTables::GbkEntries
        ? walkPieces<CodeTables::GbkEntries>(source, list, converter, start, fill)
        : walkPieces<CodeTables::Big5Entries>(source, list, converter, start, fill);
    fill.finish();
    // Truncated without giving the unused capacity back: that would copy the whole result, and
    // memory never written is never touched.
    result.truncate(end - start);
    return result;
}

const ConverterSteps& gbkToBig5()
{
    static const ConverterSteps steps(GbkRule, CodeTables::GbkToBig5Table());
    return steps;
}

const ConverterSteps& big5ToGbkSimplified()
{
    static const ConverterSteps steps(Big5Rule, CodeTables::Big5ToGbkSimplifiedTable());
    return steps;
}

const ConverterSteps& big5ToGbkTraditional()
{
    static const ConverterSteps steps(Big5Rule, CodeTables::Big5ToGbkTraditionalTable());
    return steps;
}

const ConverterSteps& gbkToSimplified()
{
    static const ConverterSteps steps(GbkRule, CodeTables::GbkToSimplifiedTable());
    return steps;
}

const ConverterSteps& gbkToTraditional()
{
    static const ConverterSteps steps(GbkRule, CodeTables::GbkToTraditionalTable());
    return steps;
}

} // namespace

QString ConvertGbkToBig5(QStringView source, ProgressStrip& strip) { return walk(gbkToBig5(), source, strip); }

QString ConvertBig5ToGbkSimplified(QStringView source, ProgressStrip& strip)
{
    return walk(big5ToGbkSimplified(), source, strip);
}

QString ConvertBig5ToGbkTraditional(QStringView source, ProgressStrip& strip)
{
    return walk(big5ToGbkTraditional(), source, strip);
}

QString ConvertGbkSimplifiedToTraditional(QStringView source, ProgressStrip& strip)
{
    return walk(gbkToTraditional(), source, strip);
}

QString ConvertGbkTraditionalToSimplified(QStringView source, ProgressStrip& strip)
{
    return walk(gbkToSimplified(), source, strip);
}

QString ConvertBig5StringToGbk(const QString& s) { return walk(big5ToGbkSimplified(), s, ProgressStrip::none()); }
