/*
 * Tests the line steps that clean up paragraphs: splitting, trimming, dropping blank lines,
 * joining, indenting and spacing. Each one runs through transformLines in the notation that
 * notation() expands. The direct replacements HasParagraphMarks, RemoveLineEnds, RemoveSpaces and
 * RemoveSpacesAndIndentLines are tested as well.
 */
#include "conversion/cleanupsteps.h"

#include "support/notation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Tool { SplitParagraphs, TrimLines, DropBlankLines, JoinIndented, Indent, BlankLineBetween };

// Builds a fresh step for each row, so a step's state, such as a run of spaces spanning a line
// end, never leaks between rows.
std::unique_ptr<LineStep> makeStep(Tool tool)
{
    switch (tool) {
    case Tool::SplitParagraphs: return std::make_unique<SplitParagraphsStep>();
    case Tool::TrimLines: return std::make_unique<TrimLinesStep>();
    case Tool::DropBlankLines: return std::make_unique<DropBlankLinesStep>();
    case Tool::JoinIndented: return std::make_unique<JoinIndentedParagraphsStep>();
    case Tool::Indent: return std::make_unique<IndentLinesStep>();
    case Tool::BlankLineBetween: return std::make_unique<BlankLineBetweenStep>();
    }
    return nullptr;
}

struct StepRow {
    Tool tool;
    const char16_t* text;
    const char16_t* result;
};

class CleanupStepTest : public testing::TestWithParam<StepRow> {};

// Runs with LineYield::None, and compares whole texts, so a line the step holds back or adds shows
// up in the result.
TEST_P(CleanupStepTest, TransformsEveryLine)
{
    const StepRow& row = GetParam();
    auto step = makeStep(row.tool);
    EXPECT_EQ(transformLines(notation(row.text), *step, LineYield::None), notation(row.result));
}

// A run of two spaces, or an indent with □, starts a new paragraph even when the run spans a line
// end. Other line ends are joined, and trailing spaces disappear.
INSTANTIATE_TEST_SUITE_P(
    SplitParagraphs, CleanupStepTest,
    testing::Values(StepRow{Tool::SplitParagraphs, u"□□第一段开头⏎接续。⏎□□第二段", u"⏎··第一段开头接续。⏎··第二段"},
                    StepRow{Tool::SplitParagraphs, u"A··B·C⏎D", u"A⏎··B·CD"},
                    StepRow{Tool::SplitParagraphs, u"甲··⏎X", u"甲⏎··X"}, // the run spans the line end
                    StepRow{Tool::SplitParagraphs, u"甲·⏎□X", u"甲⏎··X"},
                    StepRow{Tool::SplitParagraphs, u"a□⏎b", u"a·b"},
                    StepRow{Tool::SplitParagraphs, u"a···b··⏎", u"a⏎···b"})); // trailing spaces vanish

// Spaces are trimmed at both ends of each line, but a tab is kept. In the second row a line end
// that closes the text is followed by one more, empty line.
INSTANTIATE_TEST_SUITE_P(TrimLines, CleanupStepTest,
                         testing::Values(StepRow{Tool::TrimLines, u"··甲··⏎□乙⏎··⏎丙", u"甲⏎乙⏎⏎丙⏎"},
                                         StepRow{Tool::TrimLines, u"\t甲·⏎", u"\t甲⏎⏎"}));

// Lines made only of · or □ count as blank and are dropped together with empty lines.
INSTANTIATE_TEST_SUITE_P(DropBlankLines, CleanupStepTest,
                         testing::Values(StepRow{Tool::DropBlankLines, u"甲⏎⏎··⏎乙⏎", u"甲⏎乙⏎"},
                                         StepRow{Tool::DropBlankLines, u"·甲·⏎□□⏎乙", u"·甲·⏎乙⏎"}));

// A line that is not indented is joined to the one before it. A blank line is dropped, even when
// it is the first line.
INSTANTIATE_TEST_SUITE_P(JoinIndentedParagraphs, CleanupStepTest,
                         testing::Values(StepRow{Tool::JoinIndented, u"□□第一段前半⏎后半。⏎⏎·Second⏎part",
                                                 u"□□第一段前半后半。⏎·Secondpart⏎"},
                                         StepRow{Tool::JoinIndented, u"甲·⏎□□⏎·乙·", u"甲⏎·乙·⏎"},
                                         StepRow{Tool::JoinIndented, u"□□⏎·甲",
                                                 u"⏎·甲⏎"})); // a blank first line still counts

// Only lines that start with neither · nor □ get four · in front. A line holding only spaces
// becomes empty.
INSTANTIATE_TEST_SUITE_P(IndentLines, CleanupStepTest,
                         testing::Values(StepRow{Tool::Indent, u"甲⏎·乙⏎⏎", u"····甲⏎·乙⏎⏎⏎"},
                                         StepRow{Tool::Indent, u"□甲⏎·□·", u"□甲⏎⏎"}));

// Each line, even the last or a blank one, is followed by one empty line. A line of only spaces is
// emptied first.
INSTANTIATE_TEST_SUITE_P(BlankLineBetween, CleanupStepTest,
                         testing::Values(StepRow{Tool::BlankLineBetween, u"甲⏎乙", u"甲⏎⏎乙⏎⏎"},
                                         StepRow{Tool::BlankLineBetween, u"甲", u"甲⏎⏎"},
                                         StepRow{Tool::BlankLineBetween, u"甲⏎", u"甲⏎⏎⏎"},
                                         StepRow{Tool::BlankLineBetween, u"·甲·⏎··", u"·甲·⏎⏎⏎"}));

// Two spaces of the same kind must sit side by side. Mixed kinds, or two spaces split by a line
// end, do not count.
TEST(ParagraphMarks, TwoSpacesOfOneKindSideBySide)
{
    EXPECT_TRUE(HasParagraphMarks(notation(u"a··b")));
    EXPECT_TRUE(HasParagraphMarks(notation(u"a□□b")));
    EXPECT_FALSE(HasParagraphMarks(notation(u"a·□b□·c·d")));
    EXPECT_FALSE(HasParagraphMarks(notation(u"a·⏎·b")));
}

// RemoveLineEnds removes only \r\n pairs: a lone \r or \n stays, and in \r\r\n only the pair goes.
// RemoveSpaces keeps tabs. RemoveSpacesAndIndentLines puts four · in front of every line, blank
// ones included.
TEST(Replacements, DeleteLineEndsAndSpaces)
{
    EXPECT_EQ(RemoveLineEnds(notation(u"甲⏎乙⏎丙")), notation(u"甲乙丙"));
    EXPECT_EQ(RemoveLineEnds(u"a\rb\nc\r\r\n"), u"a\rb\nc\r");
    EXPECT_EQ(RemoveSpaces(notation(u"·a□b·⏎\t")), notation(u"ab⏎\t"));
    EXPECT_EQ(RemoveSpacesAndIndentLines(notation(u"··甲·乙⏎□□丙⏎⏎丁")), notation(u"甲乙⏎····丙⏎····⏎····丁"));
}

} // namespace
