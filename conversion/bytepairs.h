#pragma once
// Runs of text walked byte by byte, under a rule whose pairs are exactly a first byte followed by
// a second byte, each kind one or two ranges of bytes (BIG5: first bytes A1..FE, second bytes
// 40..7E and A1..FE). Where the characters of a text do not line up with such pairs - GBK text
// walked as BIG5, whose characters outside GB2312 mostly leave their second byte to pair with the
// next character - the converters hand runs of it to this walk: it puts the run's code page 936
// bytes in a buffer, finds the pairs among 64 bytes at once with a few bit operations, and writes
// each pair or lone byte from a table indexed by its two bytes, with no branch that depends on
// the text beyond one per unit written. Where the processor has AVX-512, wider instructions do the
// same many bytes and units at once.

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace BytePairs {

// What a pair, a lone byte or a character writes: two UTF-16 units in 32 bits, the first in the
// low half: one character (the high half zero) or two spaces, for an entry without counterpart.
// Walks store all 32 bits and move on by the count, so that two spaces cost no branch.
using Units = std::uint32_t;
inline constexpr Units TwoSpaces = 0x00200020;

// 1 or 2: the bit of the second space tells, as the high half is either zero or a space.
constexpr unsigned unitCount(Units units) { return 1 + ((units >> 21) & 1); }
static_assert(unitCount(TwoSpaces) == 2 && unitCount(0xFFFF) == 1);

// Bytes from lo to hi.
struct ByteRange {
    std::uint8_t lo, hi;
    bool holds(unsigned b) const { return b >= lo && b <= hi; }
};

// Units looked at at once for ASCII.
inline constexpr int AsciiGroup = 8;

// Whether the AsciiGroup UTF-16 units from p are all ASCII.
inline bool allAscii(const char16_t* p)
{
    std::uint64_t w[AsciiGroup / 4];
    std::memcpy(w, p, sizeof w);
    std::uint64_t any = 0;
    for (const std::uint64_t four : w)
        any |= four;
    return !(any & 0xFF80FF80FF80FF80ull);
}

// Portable: 64-bit words and SSE2. Wide: AVX-512 (with VL and VBMI2) and BMI2, which lay out the
// bytes of 32 characters and write 16 units at once, gathering what they need from the tables.
enum class Instructions { Portable, Wide };
// The widest this processor runs.
Instructions widestInstructions();

// How many of the UTF-16 units from p to end code page 936 writes as two bytes.
qsizetype doubleByteCount(const char16_t* p, const char16_t* end, Instructions instructions = widestInstructions());

// Units a walk may store beyond the end of what it writes: the output needs that much room.
inline constexpr int StoreSlack = 32;

class Walk {
public:
    // The walk for the rule under which b1 b2 pair when index(b1, b2) >= 0, writing
    // entries[index] for a pair and singles[b] for a lone byte b; null when the rule pairs bytes
    // in any other way. Wide instructions only where the processor runs them.
    static std::unique_ptr<Walk> of(const std::function<int(unsigned, unsigned)>& index,
                                    const std::vector<Units>& entries, const std::array<char16_t, 256>& singles,
                                    Instructions instructions = widestInstructions());

    // Walks the characters from p towards stop, writing from out on, up to a character without
    // a code page 936 code; returns where it stopped. carried: a byte before p that no pair has
    // taken yet, or -1; on return, the last byte walked if no pair took it, or -1.
    const char16_t* walk(const char16_t* p, const char16_t* stop, char16_t*& out, int& carried) const;

private:
    int walkPiece(const std::uint8_t* bytes, int n, char16_t*& out) const;
    std::uint64_t pairsAt(const std::uint8_t* bytes) const;

    Instructions instructions_ = Instructions::Portable;
    ByteRange first_;
    ByteRange second_[2];
    // What the two bytes b1 b2 at a pair's or a lone byte's place write, at b1 | b2 << 8: their
    // entry when they pair, otherwise b1 alone.
    std::unique_ptr<Units[]> units_;
};

} // namespace BytePairs
