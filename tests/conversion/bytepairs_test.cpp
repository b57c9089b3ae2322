#include "conversion/bytepairs.h"
#include "conversion/codepage.h"
#include "conversion/codetables.h"

#include <gtest/gtest.h>

#include <random>

// The converters run the widest walk the processor has; these tests hold the portable walk to
// the same results, so that both are checked on a processor that has the wide one.

namespace {

using BytePairs::Instructions;

// The walk of BIG5 to GBK simplified, the one rule whose pairs are a walk's.
std::unique_ptr<BytePairs::Walk> big5WalkOf(Instructions instructions)
{
    std::vector<BytePairs::Units> entries;
    for (const std::uint16_t entry : CodeTables::Big5ToGbkSimplifiedTable())
        entries.push_back(entry == CodeTables::NoCounterpart ? BytePairs::TwoSpaces
                                                             : BytePairs::Units(Cp936::charOf(entry)));
    std::array<char16_t, 256> singles{};
    for (unsigned b = 0; b < 256; ++b)
        singles[b] = Cp936::charOf(std::uint16_t(b));
    return BytePairs::Walk::of(
        [](unsigned b1, unsigned b2) { return CodeTables::big5Index(std::uint8_t(b1), std::uint8_t(b2)); }, entries,
        singles, instructions);
}

// What a walk gives for a text: the units written, where it stopped, the byte carried out.
struct Walked {
    QString written;
    qsizetype stoppedAt;
    int carried;
    bool operator==(const Walked&) const = default;
};

Walked walked(const BytePairs::Walk& walk, const QString& text, int carried)
{
    QString out(2 * text.size() + 2 + BytePairs::StoreSlack, Qt::Uninitialized);
    auto* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* end = start;
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* stopped = walk.walk(p, p + text.size(), end, carried);
    out.truncate(end - start);
    return {out, stopped - p, carried};
}

// Texts that pair across characters under BIG5, with ASCII words, lone first bytes, characters
// with one-byte codes beyond ASCII (€), now and then a character without a code, long enough to
// take several pieces.
QString randomText(std::mt19937& random, int length, bool withoutCodes)
{
    std::uniform_int_distribution<int> lead(0x81, 0xFE), trail(0x40, 0xFE), kind(0, 199);
    QByteArray bytes;
    QString text;
    while (text.size() + bytes.size() < length) {
        const int k = kind(random);
        if (k < 140) {
            const int t = trail(random);
            bytes.append(char(lead(random))).append(char(t == 0x7F ? 0x80 : t));
        } else if (k < 180) {
            bytes.append(k < 160 ? "word " : "12,\r\n");
        } else if (k < 190) {
            bytes.append(char(lead(random)));
        } else if (k < 198) {
            bytes.append(char(0x80));
        } else if (withoutCodes) {
            text += Cp936::decode(bytes) + QStringLiteral("한");
            bytes.clear();
        }
    }
    return text + Cp936::decode(bytes);
}

} // namespace

TEST(BytePairs, PortableAndWideWalksAgree)
{
    if (BytePairs::widestInstructions() != Instructions::Wide) {
        GTEST_SKIP() << "this processor has no AVX-512";
    }
    const auto portable = big5WalkOf(Instructions::Portable), wide = big5WalkOf(Instructions::Wide);
    ASSERT_TRUE(portable && wide);
    std::mt19937 random(5);
    for (int run = 0; run < 100; ++run) {
        const QString text = randomText(random, run < 40 ? run * 7 : 9000, run % 3 == 0);
        for (const int carried : {-1, 0x41, 0xA4}) {
            ASSERT_EQ(walked(*wide, text, carried), walked(*portable, text, carried))
                << "run " << run << " carried " << carried;
        }
    }
}

TEST(BytePairs, DoubleByteCountsAgreeWithTheCodePage)
{
    std::mt19937 random(9);
    for (int run = 0; run < 20; ++run) {
        QString text = randomText(random, run * 500, true);
        text += QStringLiteral("，。、“”（）①ⅠАα㈠€");
        qsizetype expected = 0;
        for (const QChar c : text) {
            const std::uint16_t code = Cp936::codeOf(c.unicode());
            expected += code != Cp936::NoCode && code > 0xFF;
        }
        const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
        EXPECT_EQ(BytePairs::doubleByteCount(p, p + text.size(), Instructions::Portable), expected);
        if (BytePairs::widestInstructions() == Instructions::Wide) {
            EXPECT_EQ(BytePairs::doubleByteCount(p, p + text.size(), Instructions::Wide), expected);
        }
    }
}
