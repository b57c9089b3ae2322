#pragma once
// What the portable walk (bytepairs.cpp) and the AVX-512 one (bytepairs_wide.cpp, compiled for
// those instructions function by function) share: pieces, byte forms, the pairing of runs.

#include "conversion/bytepairs.h"

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define BYTEPAIRS_WIDE 1
#endif

namespace BytePairs {

// Characters taken at once: their bytes fill a buffer on the stack.
inline constexpr int PieceLength = 1024;
// Zeros after a piece's bytes, for the 64 bytes looked at once and the one after them.
inline constexpr int Padding = 64 + 16;
// The most bytes a piece lays out: a byte carried from the piece before, two per character.
inline constexpr int PieceBytes = 1 + 2 * PieceLength;

// UTF-16 units from lo to hi.
struct UnitRange {
    char16_t lo, hi;
};

// Each UTF-16 unit as code page 936 bytes: its bytes in the order they are written (the second
// byte, if any, in bits 8..15), its byte count in bits 16..17, and bit 18 set when it has a code.
// ASCII is its own single byte.
namespace ByteForm {
inline constexpr std::uint32_t HasCode = 1u << 18;
inline constexpr int CountShift = 16;
} // namespace ByteForm

// Where pairs start among bytes at which a pair may start (a run of them pairs its first with
// its second, its third with its fourth, ...), with carries doing the counting along runs: a run
// beginning at an even bit keeps the even bits, one beginning at an odd bit the odd ones.
inline std::uint64_t pairStarts(std::uint64_t may)
{
    constexpr std::uint64_t Even = 0x5555555555555555ull;
    const std::uint64_t runStarts = may & ~(may << 1);
    // Adding a run's first bit clears the whole run: what survives began at an odd bit.
    const std::uint64_t evenRuns = may & ~(may + (runStarts & Even));
    return (evenRuns & Even) | (may & ~evenRuns & ~Even);
}

#if BYTEPAIRS_WIDE
namespace Wide {

// Whether the processor runs AVX-512 (with VL and VBMI2) and BMI2.
bool available();

// As the portable count, from doubles, a byte for each unit; the units of run all count.
qsizetype doubleByteCount(const char16_t* p, const char16_t* end, const std::uint8_t* doubles, UnitRange run);

// As the portable walk's own: the bytes of the characters from p to end put at b on (64 bytes
// may be stored beyond them); their end, or null when one has no code.
std::uint8_t* layOut(const char16_t* p, const char16_t* end, std::uint8_t* b, const std::uint32_t* forms);

// Writes what the n bytes give under the rule of first and second bytes, from the table by
// b1 | b2 << 8, all but the last byte if no pair took it; returns that byte, or -1. Runs only
// where the first bytes are no ASCII and a lone ASCII byte writes itself.
int walkPiece(const std::uint8_t* bytes, int n, char16_t*& out, const Units* table, ByteRange first,
              const ByteRange* second);

} // namespace Wide
#endif

} // namespace BytePairs
