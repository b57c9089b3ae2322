/*
 * Tests the line tools: LineText::LineReader cuts text into lines, LineText::trimSpaces trims
 * them, and three LineStep tools are run over every line by transformLines. Texts and expected
 * results are written through notation(), so the marks ·, □ and ⏎ in the rows are read by that
 * function, not taken literally. Each tool row gives a Tool, an input and an output, and makeStep
 * builds the step for it. The last two tests record the strip's fills and yields while
 * transformLines works.
 */
#include "conversion/linesteps.h"
#include "support/casenames.h"

#include "support/notation.h"
#include "support/recordingstrip.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace {

// Each view from next() is copied to a QString before the reader moves on. Empty text still gives
// one empty line.
QStringList readLines(const QString& text)
{
    QStringList lines;
    LineText::LineReader reader(text);
    while (!reader.atEnd())
        lines << reader.next().toString();
    return lines;
}

struct SplitRow {
    const char16_t* text;
    QStringList lines;
};

class LineReaderTest : public testing::TestWithParam<SplitRow> {};

TEST_P(LineReaderTest, CutsAtCrLfAndLoneCrOnly)
{
    EXPECT_EQ(readLines(QString::fromUtf16(GetParam().text)), GetParam().lines);
}

// A lone LF never cuts and stays inside the line. A text ending in CR or CR LF gets a final empty
// line.
INSTANTIATE_TEST_SUITE_P(Lines, LineReaderTest,
                         testing::Values(SplitRow{u"", {""}}, SplitRow{u"abc", {"abc"}},
                                         SplitRow{u"a\r\nb", {"a", "b"}}, SplitRow{u"a\r\n", {"a", ""}},
                                         SplitRow{u"a\r", {"a", ""}}, SplitRow{u"\r\n", {"", ""}},
                                         SplitRow{u"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
                                         SplitRow{u"a\nb\r\n", {"a\nb", ""}}, SplitRow{u"a\n\r\n", {"a\n", ""}}),
                         CaseName());

TEST(TrimSpaces, RemovesOnlyAsciiAndIdeographicSpacesAtTheEnds)
{
    // Spaces between words stay; only those at the two ends go.
    EXPECT_EQ(LineText::trimSpaces(notation(u"·□a·b□·")), QStringLiteral("a b"));
    // A tab and U+00A0 are not among the spaces trimSpaces removes, so this text comes back whole.
    EXPECT_EQ(LineText::trimSpaces(u"\ta\u00A0"), QStringLiteral("\ta\u00A0"));
    EXPECT_TRUE(LineText::trimSpaces(notation(u"□··□")).isEmpty());
}

enum class Tool { HalfToFull, Join, Reindent };

// The nullptr after the switch is reached only for a value outside the three enumerators.
std::unique_ptr<LineStep> makeStep(Tool tool)
{
    switch (tool) {
    case Tool::HalfToFull: return std::make_unique<HalfToFullWidthStep>();
    case Tool::Join: return std::make_unique<JoinBrokenLinesStep>();
    case Tool::Reindent: return std::make_unique<ReindentLinesStep>();
    }
    return nullptr;
}

struct StepRow {
    Tool tool;
    const char16_t* text;
    const char16_t* result;
};

class LineToolTest : public testing::TestWithParam<StepRow> {};

TEST_P(LineToolTest, TransformsEveryLine)
{
    const StepRow& row = GetParam();
    auto step = makeStep(row.tool);
    // LineYield::None is passed so that no yields are asked for, and the bare overload is used
    // without a strip.
    EXPECT_EQ(transformLines(notation(row.text), *step, LineYield::None), notation(row.result));
}

// Every output line gets a ⏎, so "a⏎" comes out with two. A pair of · becomes one □, while a
// leftover single · stays. A line cut only by an LF stays one line.
INSTANTIATE_TEST_SUITE_P(
    HalfToFullWidth, LineToolTest,
    testing::Values(StepRow{Tool::HalfToFull, u"Hi,·1+1=2··OK", u"Ｈｉ，·１＋１＝２□ＯＫ⏎"},
                    StepRow{Tool::HalfToFull, u"abc", u"ａｂｃ⏎"}, StepRow{Tool::HalfToFull, u"a⏎", u"ａ⏎⏎"},
                    StepRow{Tool::HalfToFull, u"···", u"□·⏎"}, StepRow{Tool::HalfToFull, u"····", u"□□⏎"},
                    StepRow{Tool::HalfToFull, u"□", u"□⏎"}, StepRow{Tool::HalfToFull, u"\"~\\", u"＂～＼⏎"},
                    StepRow{Tool::HalfToFull, u"中\tＡ", u"中\tＡ⏎"},
                    StepRow{Tool::HalfToFull, u"a\nb\rc", u"ａ\nｂ⏎ｃ⏎"}),
    CaseName());

// These rows join lines into paragraphs that start with "····". Empty lines and lines of spaces
// alone are dropped without ending the join. A line that starts with a tab is kept with its tab,
// and the next line starts a paragraph of its own.
INSTANTIATE_TEST_SUITE_P(JoinBrokenLines, LineToolTest,
                         testing::Values(StepRow{Tool::Join, u"□□第一段的前半⏎后半。⏎⏎·Second·para⏎continues",
                                                 u"····第一段的前半后半。⏎····Second·paracontinues⏎"},
                                         StepRow{Tool::Join, u"··甲⏎乙⏎", u"····甲乙⏎"},
                                         StepRow{Tool::Join, u"⏎·甲", u"⏎····甲⏎"},
                                         StepRow{Tool::Join, u"甲⏎·□·⏎乙", u"甲乙⏎"},
                                         StepRow{Tool::Join, u"·a\nb⏎c··", u"····a\nbc⏎"},
                                         StepRow{Tool::Join, u"\t甲⏎□乙", u"\t甲⏎····乙⏎"}),
                         CaseName());

// Every line that is not blank is trimmed and starts over with "····". Blank lines vanish, so text
// of spaces alone gives nothing. U+00A0 is not trimmed.
INSTANTIATE_TEST_SUITE_P(ReindentLines, LineToolTest,
                         testing::Values(StepRow{Tool::Reindent, u"□□甲⏎乙·⏎⏎丙", u"····甲⏎····乙⏎····丙⏎"},
                                         StepRow{Tool::Reindent, u"甲⏎⏎", u"····甲⏎"},
                                         StepRow{Tool::Reindent, u"·□·⏎□", u""},
                                         StepRow{Tool::Reindent, u"\u00A0甲\n乙", u"····\u00A0甲\n乙⏎"}),
                         CaseName());

TEST(TransformLines, FillsByCharactersOfTheLinesReadAndEndsFull)
{
    RecordingStrip strip;
    ReindentLinesStep step;
    transformLines(notation(u"ab⏎c"), step, LineYield::None, strip); // 5 characters: 300 twips each
    EXPECT_TRUE(strip.shown);
    // The fill counts the characters of the lines read but not their line ends. "ab" gives 2 × 300
    // = 600 and "c" gives 900, then the strip is filled to 1500.
    EXPECT_EQ(strip.fills, (std::vector<double>{600, 900, 1500}));
    EXPECT_EQ(strip.yields, 0);
}

TEST(TransformLines, YieldsOncePerLineWhenTheToolAsks)
{
    for (LineYield yield : {LineYield::BeforeReading, LineYield::AfterReading}) {
        RecordingStrip strip;
        ReindentLinesStep step;
        // "a⏎b⏎" reads as three lines, a, b and an empty one, so each mode yields once per line
        // read.
        transformLines(notation(u"a⏎b⏎"), step, yield, strip);
        EXPECT_EQ(strip.yields, 3);
    }
}

} // namespace
