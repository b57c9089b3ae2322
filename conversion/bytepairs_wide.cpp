// The walk byte by byte with AVX-512: masks of 64 bytes find the pairs, packing instructions lay
// out bytes and units, and gathers look up the tables. A gather costs about as much whether it
// fetches one lane or sixteen, so only what needs a table is gathered, packed densely: characters
// beyond ASCII, and units whose first byte is beyond ASCII; ASCII is its own byte and unit.

#include "conversion/bytepairs_internal.h"

#if BYTEPAIRS_WIDE

// GCC 12's AVX-512 headers start some conversions from an undefined vector and warn about it.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <algorithm>

#define WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt")))

namespace BytePairs::Wide {

namespace {

// The first count (> 0) of 16 or 32 lanes; bzhi reads only the low byte of its count.
WIDE __mmask16 first16(int count) { return __mmask16(_bzhi_u32(0xFFFF, unsigned(std::min(count, 16)))); }
WIDE __mmask32 first32(int count) { return _bzhi_u32(~0u, unsigned(std::min(count, 32))); }

// One bit for each of the 64 bytes within the range.
WIDE std::uint64_t within(__m512i bytes, ByteRange range)
{
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(char(range.lo))),
                                  _mm512_set1_epi8(char(range.hi - range.lo)));
}

// Looks up the count 16-bit indexes from keys on in table, into found. keys and found have room
// for 16 more.
WIDE void gather(const std::uint16_t* keys, int count, const std::uint32_t* table, std::uint32_t* found)
{
    for (int i = 0; i < count; i += 16) {
        const __m512i indexes = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + i)));
        _mm512_storeu_si512(found + i,
                            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), first16(count - i), indexes, table, 4));
    }
}

// The 32 UTF-16 units from p on, zeros past end: a masked load only for the last ones, as masked
// loads of words are slow on some processors.
WIDE __m512i load32(const char16_t* p, const char16_t* end)
{
    return end - p >= 32 ? _mm512_loadu_si512(p) : _mm512_maskz_loadu_epi16(first32(int(end - p)), p);
}

// Keys that need the table have one of these bits: characters beyond ASCII, or indexes
// b1 | b2 << 8 whose first byte is.
constexpr short CharBeyondAscii = short(0xFF80), FirstByteBeyondAscii = 0x80;

// 16 lanes of 32 bits from 16-bit keys: what the table gave those with one of the bits, taken
// in order from found on (advanced past them), the low byte itself for the others.
WIDE __m512i lookedUp(__m256i keys16, short bits, const std::uint32_t*& found)
{
    const __m512i keys = _mm512_cvtepu16_epi32(keys16);
    const __mmask16 beyond = _mm512_test_epi32_mask(keys, _mm512_set1_epi32(std::uint16_t(bits)));
    const __m512i own = _mm512_and_si512(keys, _mm512_set1_epi32(0xFF));
    const __m512i values = _mm512_mask_expand_epi32(own, beyond, _mm512_loadu_si512(found));
    found += _mm_popcnt_u32(beyond);
    return values;
}

} // namespace

bool available()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
        && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

WIDE qsizetype doubleByteCount(const char16_t* p, const char16_t* end, const std::uint8_t* doubles, UnitRange run)
{
    const __m512i beyondAscii = _mm512_set1_epi16(CharBeyondAscii);
    const __m512i runStart = _mm512_set1_epi16(short(run.lo)), runLength = _mm512_set1_epi16(short(run.hi - run.lo));
    // The other characters beyond ASCII, packed and looked up afterwards, without a branch that
    // depends on how many there are.
    constexpr int Block = 1024;
    alignas(64) char16_t others[Block + 32];
    qsizetype count = 0;
    while (p < end) {
        const char16_t* const blockEnd = p + std::min<qsizetype>(Block, end - p);
        int otherCount = 0;
        for (; p < blockEnd; p += 32) {
            const __m512i u = load32(p, blockEnd);
            const __mmask32 beyond = _mm512_test_epi16_mask(u, beyondAscii);
            const __mmask32 inRun = _mm512_mask_cmple_epu16_mask(beyond, _mm512_sub_epi16(u, runStart), runLength);
            count += _mm_popcnt_u32(inRun);
            const __mmask32 other = beyond & ~inRun;
            _mm512_storeu_si512(others + otherCount, _mm512_maskz_compress_epi16(other, u));
            otherCount += _mm_popcnt_u32(other);
        }
        for (int i = 0; i < otherCount; ++i)
            count += doubles[others[i]];
        p = blockEnd;
    }
    return count;
}

WIDE std::uint8_t* layOut(const char16_t* p, const char16_t* end, std::uint8_t* b, const std::uint32_t* forms)
{
    // The characters beyond ASCII, packed, and their forms.
    alignas(64) std::uint16_t beyondAscii[PieceLength + 32];
    alignas(64) std::uint32_t found[PieceLength + 16];
    const __m512i charBeyondAscii = _mm512_set1_epi16(CharBeyondAscii);
    int beyondCount = 0;
    for (const char16_t* c = p; c < end; c += 32) {
        const __m512i u = load32(c, end);
        const __mmask32 beyond = _mm512_test_epi16_mask(u, charBeyondAscii);
        _mm512_storeu_si512(beyondAscii + beyondCount, _mm512_maskz_compress_epi16(beyond, u));
        beyondCount += _mm_popcnt_u32(beyond);
    }
    gather(beyondAscii, beyondCount, forms, found);
    const __m512i hasCode = _mm512_set1_epi32(int(ByteForm::HasCode));
    __mmask16 lacking = 0;
    for (int i = 0; i < beyondCount; i += 16)
        lacking |= _mm512_mask_testn_epi32_mask(first16(beyondCount - i), _mm512_loadu_si512(found + i), hasCode);
    if (lacking)
        return nullptr;

    const __m512i twoBytes = _mm512_set1_epi32(2 << ByteForm::CountShift);
    const std::uint32_t* next = found;
    for (; p < end; p += 32) {
        const __m512i u = load32(p, end);
        const __m512i low = lookedUp(_mm512_castsi512_si256(u), CharBeyondAscii, next);
        const __m512i high = lookedUp(_mm512_extracti64x4_epi64(u, 1), CharBeyondAscii, next);
        const std::uint32_t doubles
            = _mm512_test_epi32_mask(low, twoBytes) | unsigned(_mm512_test_epi32_mask(high, twoBytes)) << 16;
        // Each character's two bytes side by side, the second kept only where it has two.
        const __m512i pairs
            = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16(low)), _mm512_cvtepi32_epi16(high), 1);
        const std::uint64_t chars = first32(int(std::min<qsizetype>(end - p, 32))); // end - p may pass int
        const std::uint64_t kept = _pdep_u64(chars, 0x5555555555555555ull) | _pdep_u64(doubles, 0xAAAAAAAAAAAAAAAAull);
        _mm512_storeu_si512(b, _mm512_maskz_compress_epi8(kept, pairs));
        b += _mm_popcnt_u64(kept);
    }
    return b;
}

WIDE int walkPiece(const std::uint8_t* bytes, int n, char16_t*& result, const Units* table, ByteRange first,
                   const ByteRange* second)
{
    // The index b1 | b2 << 8 of every byte that writes, in order, and of those whose first byte is
    // beyond ASCII.
    alignas(64) std::uint16_t writes[PieceBytes + 64];
    alignas(64) std::uint16_t beyondAscii[PieceBytes + 64];
    int writeCount = 0, beyondCount = 0;
    const __m512i firstBeyondAscii = _mm512_set1_epi16(FirstByteBeyondAscii);
    int carried = -1;
    std::uint64_t taken = 0;
    for (int base = 0;; base += 64) {
        const __m512i here = _mm512_loadu_si512(bytes + base), next = _mm512_loadu_si512(bytes + base + 1);
        const std::uint64_t pairs = within(here, first) & (within(next, second[0]) | within(next, second[1]));
        const std::uint64_t starts = pairStarts(pairs & ~taken);
        const std::uint64_t seconds = starts << 1 | taken;
        taken = starts >> 63;
        const int last = n - 1 - base;
        const std::uint64_t writing = ~seconds & (last >= 64 ? ~0ull : (1ull << last) - 1);
        for (int half = 0; half < 64; half += 32) {
            const auto* b = bytes + base + half;
            const __m512i indexes = _mm512_or_si512(
                _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b))),
                _mm512_slli_epi16(_mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 1))),
                                  8));
            const auto halfWrites = std::uint32_t(writing >> half);
            _mm512_storeu_si512(writes + writeCount, _mm512_maskz_compress_epi16(halfWrites, indexes));
            writeCount += _mm_popcnt_u32(halfWrites);
            const __mmask32 beyond = _mm512_mask_test_epi16_mask(halfWrites, indexes, firstBeyondAscii);
            _mm512_storeu_si512(beyondAscii + beyondCount, _mm512_maskz_compress_epi16(beyond, indexes));
            beyondCount += _mm_popcnt_u32(beyond);
        }
        if (last < 64) {
            carried = (seconds >> last & 1) ? -1 : bytes[n - 1];
            break;
        }
    }

    alignas(64) std::uint32_t found[PieceBytes + 16];
    gather(beyondAscii, beyondCount, table, found);
    // Each unit's first half, its second where that is the second space of two, packed.
    char16_t* out = result;
    const std::uint32_t* nextFound = found;
    for (int i = 0; i < writeCount; i += 16) {
        const __m512i units = lookedUp(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(writes + i)),
                                       FirstByteBeyondAscii, nextFound);
        const __mmask32 halves = first32(2 * (writeCount - i)) & (0x55555555u | _mm512_test_epi16_mask(units, units));
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(halves, units));
        out += _mm_popcnt_u32(halves);
    }
    result = out;
    return carried;
}

} // namespace BytePairs::Wide

#endif
