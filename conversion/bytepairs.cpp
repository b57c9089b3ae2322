#include "bytepairs.h"

#include "conversion/bytepairs_internal.h"
#include "conversion/codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BytePairs {

namespace {

const std::uint32_t* byteForms()
{
    static const auto table = [] {
        auto t = std::make_unique<std::uint32_t[]>(0x10000);
        for (int u = 0; u < 0x10000; ++u) {
            const std::uint16_t code = Cp936::codeOf(char16_t(u));
            if (code == Cp936::NoCode)
                t[u] = 0;
            else if (code > 0xFF)
                t[u] = ByteForm::HasCode | 2u << ByteForm::CountShift | (code & 0xFFu) << 8 | code >> 8;
            else
                t[u] = ByteForm::HasCode | 1u << ByteForm::CountShift | code;
        }
        return t;
    }();
    return table.get();
}

// Whether each UTF-16 unit is written as two bytes by code page 936.
const std::uint8_t* doubleBytes()
{
    static const auto table = [] {
        auto t = std::make_unique<std::uint8_t[]>(0x10000);
        for (int u = 0; u < 0x10000; ++u) {
            const std::uint16_t code = Cp936::codeOf(char16_t(u));
            t[u] = code != Cp936::NoCode && code > 0xFF;
        }
        return t;
    }();
    return table.get();
}

// The longest run of UTF-16 units that are all written as two bytes (the unified ideographs).
UnitRange doubleByteRun()
{
    const std::uint8_t* const doubles = doubleBytes();
    UnitRange longest{};
    int longestLength = 0;
    for (int u = 0; u < 0x10000; ++u) {
        int end = u;
        while (end < 0x10000 && doubles[end])
            ++end;
        if (end - u > longestLength) {
            longest = {char16_t(u), char16_t(end - 1)};
            longestLength = end - u;
        }
        u = end;
    }
    return longest;
}

// The bytes that are set, as ranges (the first repeated where there are fewer): false when there
// are none or more than count.
bool asRanges(const std::array<bool, 256>& set, ByteRange* ranges, int count)
{
    int found = 0;
    for (int b = 0; b < 256; ++b) {
        if (!set[b] || (b > 0 && set[b - 1]))
            continue;
        int end = b;
        while (end + 1 < 256 && set[end + 1])
            ++end;
        if (found == count)
            return false;
        ranges[found++] = {std::uint8_t(b), std::uint8_t(end)};
    }
    if (found == 0)
        return false;
    std::fill(ranges + found, ranges + count, ranges[0]);
    return true;
}

// The low byte of form at b, the next one after it.
void storeTwoBytes(std::uint8_t* b, std::uint32_t form)
{
    if constexpr (std::endian::native == std::endian::little) {
        const auto two = std::uint16_t(form);
        std::memcpy(b, &two, sizeof two);
    } else {
        b[0] = std::uint8_t(form);
        b[1] = std::uint8_t(form >> 8);
    }
}

// The bytes at b and after it, as b[0] | b[1] << 8.
unsigned twoBytes(const std::uint8_t* b)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t two;
        std::memcpy(&two, b, sizeof two);
        return two;
    } else {
        return b[0] | b[1] << 8;
    }
}

#if defined(__SSE2__)
// 0xFF for each byte within the range: bytes below lo wrap round to above hi - lo.
__m128i within(__m128i bytes, ByteRange range)
{
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(char(range.lo)));
    return _mm_cmpeq_epi8(_mm_subs_epu8(offset, _mm_set1_epi8(char(range.hi - range.lo))), _mm_setzero_si128());
}
#endif

// Puts the code page 936 bytes of the characters from p to end at b on; returns the end of
// them, or null when one of the characters has no code.
std::uint8_t* layOut(const char16_t* p, const char16_t* end, std::uint8_t* b, const std::uint32_t* forms,
                     Instructions instructions)
{
#if BYTEPAIRS_WIDE
    if (instructions == Instructions::Wide)
        return Wide::layOut(p, end, b, forms);
#else
    Q_UNUSED(instructions);
#endif
    std::uint32_t allHaveCodes = ByteForm::HasCode;
    for (; p != end; ++p) {
        // Both bytes stored, the count kept: a single byte's zero is overwritten next.
        const std::uint32_t form = forms[*p];
        storeTwoBytes(b, form);
        b += (form >> ByteForm::CountShift) & 3;
        allHaveCodes &= form;
    }
    return allHaveCodes ? b : nullptr;
}

} // namespace

qsizetype doubleByteCount(const char16_t* p, const char16_t* const end, Instructions instructions)
{
    const std::uint8_t* const doubles = doubleBytes();
#if BYTEPAIRS_WIDE
    if (instructions == Instructions::Wide) {
        static const UnitRange run = doubleByteRun();
        return Wide::doubleByteCount(p, end, doubles, run);
    }
#else
    Q_UNUSED(instructions);
#endif
    qsizetype count = 0;
    // Runs of ASCII are skipped a group at a time.
    for (; end - p >= AsciiGroup; p += AsciiGroup) {
        if (allAscii(p))
            continue;
        for (int k = 0; k < AsciiGroup; ++k)
            count += doubles[p[k]];
    }
    for (; p != end; ++p)
        count += doubles[*p];
    return count;
}

Instructions widestInstructions()
{
#if BYTEPAIRS_WIDE
    static const Instructions widest = Wide::available() ? Instructions::Wide : Instructions::Portable;
    return widest;
#else
    return Instructions::Portable;
#endif
}

std::unique_ptr<Walk> Walk::of(const std::function<int(unsigned, unsigned)>& index, const std::vector<Units>& entries,
                               const std::array<char16_t, 256>& singles, Instructions instructions)
{
    std::array<bool, 256> firsts{}, seconds{};
    for (unsigned b1 = 0; b1 < 256; ++b1)
        for (unsigned b2 = 0; b2 < 256; ++b2)
            if (index(b1, b2) >= 0)
                firsts[b1] = seconds[b2] = true;
    auto walk = std::unique_ptr<Walk>(new Walk);
    if (!asRanges(firsts, &walk->first_, 1) || !asRanges(seconds, walk->second_, 2))
        return nullptr;
    walk->units_.reset(new Units[0x10000]);
    for (unsigned b1 = 0; b1 < 256; ++b1)
        for (unsigned b2 = 0; b2 < 256; ++b2) {
            const int k = index(b1, b2);
            const bool pairs = walk->first_.holds(b1) && (walk->second_[0].holds(b2) || walk->second_[1].holds(b2));
            if ((k >= 0) != pairs)
                return nullptr;
            walk->units_[b1 | b2 << 8] = k >= 0 ? entries[k] : Units(singles[b1]);
        }
    // The wide walk takes ASCII as its own byte and unit, without the tables.
    bool asciiAlone = walk->first_.lo >= 0x80;
    for (char16_t b = 0; b < 0x80; ++b)
        asciiAlone = asciiAlone && singles[b] == b;
    walk->instructions_ = asciiAlone ? instructions : Instructions::Portable;
    return walk;
}

const char16_t* Walk::walk(const char16_t* p, const char16_t* const stop, char16_t*& out, int& carried) const
{
    const std::uint32_t* const forms = byteForms();
    alignas(64) std::uint8_t bytes[PieceBytes + Padding];
    while (p != stop) {
        const char16_t* const pieceEnd = p + std::min<qsizetype>(PieceLength, stop - p);
        std::uint8_t* b = bytes;
        if (carried >= 0)
            *b++ = std::uint8_t(carried);
        b = layOut(p, pieceEnd, b, forms, instructions_);
        if (!b)
            break;
        // Zeros after the last byte, which is no second byte: no pair reaches beyond it.
        std::memset(b, 0, Padding);
        carried = walkPiece(bytes, int(b - bytes), out);
        p = pieceEnd;
    }
    return p;
}

// Writes what the n bytes give, all but the last if no pair took it; returns that byte, or -1.
int Walk::walkPiece(const std::uint8_t* bytes, int n, char16_t*& result) const
{
#if BYTEPAIRS_WIDE
    if (instructions_ == Instructions::Wide)
        return Wide::walkPiece(bytes, n, result, units_.get(), first_, second_);
#endif
    // Locals, which the stores through out cannot change.
    char16_t* out = result;
    const Units* const table = units_.get();
    std::uint64_t taken = 0; // the first byte of the word, taken by a pair of the word before
    for (int base = 0;; base += 64) {
        const std::uint64_t starts = pairStarts(pairsAt(bytes + base) & ~taken);
        const std::uint64_t seconds = starts << 1 | taken;
        taken = starts >> 63;
        // Each byte no pair took writes: its pair's entry if it starts one, otherwise itself.
        const int last = n - 1 - base;
        std::uint64_t writes = ~seconds & (last >= 64 ? ~0ull : (1ull << last) - 1);
        for (; writes; writes &= writes - 1) {
            const Units units = table[twoBytes(bytes + base + unsigned(std::countr_zero(writes)))];
            std::memcpy(out, &units, sizeof units);
            out += unitCount(units);
        }
        if (last < 64) {
            result = out;
            return (seconds >> last & 1) ? -1 : bytes[n - 1];
        }
    }
}

// Bit i: bytes[i] is a first byte and bytes[i + 1] a second byte, for the 64 bytes from bytes.
std::uint64_t Walk::pairsAt(const std::uint8_t* bytes) const
{
    std::uint64_t may = 0;
#if defined(__SSE2__)
    for (int k = 0; k < 64; k += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k + 1));
        const __m128i first = within(here, first_);
        const __m128i second = _mm_or_si128(within(next, second_[0]), within(next, second_[1]));
        may |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(first, second)))) << k;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const bool second = second_[0].holds(bytes[i + 1]) || second_[1].holds(bytes[i + 1]);
        may |= std::uint64_t(first_.holds(bytes[i]) && second) << i;
    }
#endif
    return may;
}

} // namespace BytePairs
