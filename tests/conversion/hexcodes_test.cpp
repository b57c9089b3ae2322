#include "conversion/hexcodes.h"
#include "support/casenames.h"

#include "conversion/codepage.h"
#include "support/recordingstrip.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(CharsToHexCodes, WritesTwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(CharsToHexCodes(u"A啊\r\n"), QStringLiteral("41B0A10D0A"));
    EXPECT_EQ(CharsToHexCodes(QString(QChar(0))), QStringLiteral("00"));
    EXPECT_EQ(CharsToHexCodes(u"\uD55C"), QStringLiteral("3F")); // no code: "?"
    EXPECT_EQ(CharsToHexCodes(u""), QString());
}

struct CodesRow {
    const char16_t* hex;
    QString text;
};

class HexCodesToCharsTest : public testing::TestWithParam<CodesRow> {};

TEST_P(HexCodesToCharsTest, Reads) { EXPECT_EQ(HexCodesToChars(QString::fromUtf16(GetParam().hex)), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Codes, HexCodesToCharsTest,
    testing::Values(CodesRow{u"41b0a10d0a", u"A啊\r\n"_s}, CodesRow{u"410D42", u"A\rB"_s}, // a lone CR is kept
                    CodesRow{u"410D", u"A\r"_s}, CodesRow{u"0A", u"\n"_s},
                    CodesRow{u"414", QStringLiteral("A") + QChar(4)}, CodesRow{u"00", QString(QChar(0))},
                    CodesRow{u"8041", u"€A"_s}, // 80 is a character of its own, not a lead byte
                    CodesRow{u"41B0", QStringLiteral("A") + QChar(Cp936::charOf(0xB0))}, CodesRow{u"", u""_s}),
    CaseName());

class BadCodesTest : public testing::TestWithParam<const char16_t*> {};

TEST_P(BadCodesTest, GiveNothingAndDoNotFillTheStrip)
{
    RecordingStrip strip;
    EXPECT_EQ(HexCodesToChars(QString::fromUtf16(GetParam()), strip), std::nullopt);
    EXPECT_FALSE(strip.shown);
    EXPECT_TRUE(strip.fills.empty() || strip.fills.back() < 1500);
}

INSTANTIATE_TEST_SUITE_P(Codes, BadCodesTest,
                         testing::Values(u"4G", u"41 42", u"41\r\n42", u"+1", u"B020", u"B0A", u"41Ｂ0"), CaseName());

TEST(HexCodes, EveryTextOfTheCodePageComesBack)
{
    // Line ends, the single bytes 80 and FF, every double-byte character, a lead byte on its own.
    QString text = QStringLiteral("a\r\nb\rc\n") + QChar(0) + QChar(Cp936::charOf(0x80)) + QChar(Cp936::charOf(0xFF));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                text += QChar(Cp936::charOf(static_cast<std::uint16_t>(lead << 8 | trail)));
    text += QChar(Cp936::charOf(0xB0));
    EXPECT_EQ(HexCodesToChars(CharsToHexCodes(text)), text);
}

struct FillRow {
    qsizetype bytes;
    int steps;
    double increment;
};

class HexFillTest : public testing::TestWithParam<FillRow> {};

TEST_P(HexFillTest, MovesInEvenStepsThenFillsTheStrip)
{
    const FillRow& row = GetParam();
    RecordingStrip strip;
    CharsToHexCodes(QString(row.bytes, u'a'), strip);
    EXPECT_TRUE(strip.shown);
    ASSERT_EQ(strip.fills.size(), size_t(row.steps) + 2); // empty at the start, full at the end
    EXPECT_EQ(strip.fills.front(), 0);
    EXPECT_EQ(strip.fills[1], row.increment);
    EXPECT_EQ(strip.fills[row.steps], row.steps * row.increment);
    EXPECT_EQ(strip.fills.back(), 1500);
}

INSTANTIATE_TEST_SUITE_P(Bounds, HexFillTest,
                         testing::Values(FillRow{5, 5, 150}, // bound 4: every byte moves the fill by a tenth
                                         FillRow{1000, 10, 150}, // bound 999: 10 steps of 99 bytes
                                         FillRow{500001, 500, 3}, // bound div 100 = 5000
                                         FillRow{500101, 200, 8}),
                         CaseName()); // bound div 100 = 5001: cut to 200 steps of 7.5 twips, rounded to even

TEST(HexCodesToChars, FillsOverTheDigitsWithoutEmptyingFirst)
{
    RecordingStrip strip;
    // Bound 2000: steps of 200 digits, counted at the first digit of each code, so the last
    // code (digits 1999 and 2000) stays short of the tenth step.
    HexCodesToChars(QString(2000, u'4'), strip);
    EXPECT_FALSE(strip.shown);
    ASSERT_EQ(strip.fills.size(), 9u + 1u);
    EXPECT_EQ(strip.fills.front(), 150);
    EXPECT_EQ(strip.fills.back(), 1500);
}

} // namespace
