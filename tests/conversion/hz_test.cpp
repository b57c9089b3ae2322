/*
 * Tests the HZ functions HzDecode, HzDecodeUnmarked and HzEncode through tables of rows, each
 * giving a function, its input and the expected text, plus a round trip over GB2312 and the
 * progress fill. Inside a ~{ … ~} run each pair of ASCII characters is one GB2312 code with the
 * high bit set on both bytes. For example, "0!" is 30 21, which becomes B0 A1, and that is 啊.
 * Progress is watched through a RecordingStrip, and ProgressStrip::none() is passed where progress
 * does not matter.
 */
#include "conversion/hz.h"
#include "support/casenames.h"

#include "conversion/codepage.h"
#include "support/recordingstrip.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

using HzFunction = QString (*)(QStringView, ProgressStrip&);

// A row names its case, the function under test, the input as UTF-16 and the expected output.
struct HzRow {
    const char* name;
    HzFunction function;
    const char16_t* text;
    QString result;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const HzRow& row, std::ostream* os) { *os << row.name; }

class HzTest : public testing::TestWithParam<HzRow> {};

TEST_P(HzTest, Converts)
{
    const HzRow& row = GetParam();
    EXPECT_EQ(row.function(QString::fromUtf16(row.text), ProgressStrip::none()), row.result);
}

// In these rows tildes outside a run are never collapsed: "~~", a lone "~" and a trailing "~" all
// come out as written. Inside a run, CR LF is read as a pair, so 0D 0A with the high bit set gives
// 8D 8A.
INSTANTIATE_TEST_SUITE_P(Decode, HzTest,
                         testing::Values(HzRow{"marked run", HzDecode, u"~{0!~}", u"啊"_s},
                                         HzRow{"run left open", HzDecode, u"a~{0!", u"a啊"_s},
                                         HzRow{"opening twice", HzDecode, u"~{~{0!~}", u"啊"_s},
                                         HzRow{"closing outside a run", HzDecode, u"~}abc", u"abc"_s},
                                         HzRow{"tilde pair stays", HzDecode, u"x~~y", u"x~~y"_s},
                                         HzRow{"tilde at the end", HzDecode, u"x~", u"x~"_s},
                                         HzRow{"lone tilde", HzDecode, u"a~b", u"a~b"_s},
                                         HzRow{"line end inside a run is a pair", HzDecode, u"~{\r\n~}",
                                               QString(QChar(Cp936::charOf(0x8D8A)))},
                                         HzRow{"two runs", HzDecode, u"~{VPND~}\r\n~{0!~}a", u"中文\r\n啊a"_s},
                                         HzRow{"non-ASCII inside a run kept", HzDecode, u"~{中0!~}", u"中啊"_s},
                                         HzRow{"odd run keeps its last character", HzDecode, u"~{0!0", u"啊0"_s},
                                         HzRow{"empty", HzDecode, u"", u""_s}),
                         CaseName());

// Without markers every pair is read as a code, the markers included: "~{" is 7E 7B, which becomes
// FE FB. An odd last character passes as itself.
INSTANTIATE_TEST_SUITE_P(DecodeUnmarked, HzTest,
                         testing::Values(HzRow{"pair", HzDecodeUnmarked, u"0!", u"啊"_s},
                                         HzRow{"marker read as a pair", HzDecodeUnmarked, u"~{",
                                               QString(QChar(Cp936::charOf(0xFEFB)))},
                                         HzRow{"odd length", HzDecodeUnmarked, u"0!a", u"啊a"_s},
                                         HzRow{"empty", HzDecodeUnmarked, u"", u""_s}),
                         CaseName());

// The encoder opens a run before Chinese and closes it before ASCII, line ends and characters it
// cannot write inside a run.
INSTANTIATE_TEST_SUITE_P(
    Encode, HzTest,
    testing::Values(HzRow{"run then ASCII", HzEncode, u"啊a", u"~{0!~}a"_s},
                    HzRow{"ASCII then run", HzEncode, u"a啊", u"a~{0!~}"_s},
                    HzRow{"tilde not doubled", HzEncode, u"a~b", u"a~b"_s},
                    HzRow{"line end closes the run", HzEncode, u"中文\r\n", u"~{VPND~}\r\n"_s},
                    // 丂 (GBK 81 40) has no form inside a run; Korean has no code at all: both stay as they are.
                    HzRow{"trail byte below 0x80", HzEncode, u"啊丂啊", u"~{0!~}丂~{0!~}"_s},
                    HzRow{"outside the code page", HzEncode, u"啊\uD55C", u"~{0!~}\uD55C"_s},
                    HzRow{"empty", HzEncode, u"", u""_s}),
    CaseName());

TEST(HzEncode, ALongTextEndingInChineseClosesItsRun)
{
    // The text is long enough for the fill to move many times; right(20) shows the tail of the
    // output if the closing marker is missing.
    const QString text = QString(1000, u'a') + QStringLiteral("中文");
    const QString hz = HzEncode(text);
    EXPECT_TRUE(hz.endsWith(QStringLiteral("~{VPND~}"))) << qPrintable(hz.right(20));
}

TEST(HzEncode, Gb2312TextComesBackThroughHzDecode)
{
    // Every GB2312 character (rows A1..F7, columns A1..FE) among ASCII and line ends.
    QString text = QStringLiteral("start ~ ~~ {x} \r\n");
    // After each row of 94 characters the text gets "a~\r\n", so every row closes a run, passes a
    // lone tilde and opens a new run. Decoding must then give the text back exactly.
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            text += QChar(Cp936::charOf(static_cast<std::uint16_t>(lead << 8 | trail)));
        text += QStringLiteral("a~\r\n");
    }
    EXPECT_EQ(HzDecode(HzEncode(text)), text);
}

TEST(HzFill, MovesEveryPMinusOneStepsAndEndsFull)
{
    // 1000 characters: P = 10, the fill moves every 9 steps, 111 times, then fills the strip.
    RecordingStrip strip;
    HzEncode(QString(1000, u'a'), strip);
    EXPECT_TRUE(strip.shown);
    // One fill at the start, 111 moves (1000 / 9, rounded down) and a final full fill.
    ASSERT_EQ(strip.fills.size(), 1u + 111u + 1u);
    EXPECT_EQ(strip.fills.front(), 0);
    // Each character is worth 1500 / 1000 = 1.5, so the first move, after 9 steps, is at 13.5.
    EXPECT_DOUBLE_EQ(strip.fills[1], 9 * 1.5);
    EXPECT_EQ(strip.fills.back(), 1500);
}

TEST(HzFill, ShortTextsMoveAfterEveryStep)
{
    // Markers are no steps: ~{0!~} is one step, at its 4th character.
    RecordingStrip strip;
    HzDecode(u"~{0!~}", strip);
    // After its one step the strip stands at 1000, then it is filled to 1500 at the end.
    EXPECT_EQ(strip.fills, (std::vector<double>{0, 1000, 1500}));
}

} // namespace
