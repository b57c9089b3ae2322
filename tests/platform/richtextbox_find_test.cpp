// Find over the text with CR LF breaks: case, whole words, ranges, matches across a break.
#include "conversion/apperror.h"
#include "platform/richtextbox.h"

#include <gtest/gtest.h>

namespace {

// Positions in "Ab ab" CR LF "xAB_ab 中文ab": A0 b1 ' '2 a3 b4 CR5 LF6 x7 A8 B9 _10 a11 b12
// ' '13 中14 文15 a16 b17.
const QString Haystack = QStringLiteral("Ab ab\r\nxAB_ab 中文ab");

struct FindCase {
    const char* name;
    QString text;
    int start;
    int end;
    QTextDocument::FindFlags flags;
    int found;
};

class Finding : public testing::TestWithParam<FindCase> {};

// A one-character selection at 2 is set first, so that a failed Find can be seen to leave it as it
// was, and so that a start of -1 searches from it: in FromTheCaret the first "ab" found is at 3,
// not the one at 0.
TEST_P(Finding, SelectsTheMatchOrLeavesTheSelection)
{
    const FindCase& c = GetParam();
    RichTextBox box;
    box.setText(Haystack);
    box.setSelStart(2);
    box.setSelLength(1);
    EXPECT_EQ(box.Find(c.text, c.start, c.end, c.flags), c.found);
    if (c.found >= 0) {
        EXPECT_EQ(box.SelStart(), c.found);
        // A match is selected over its whole length, so the selection length equals the searched
        // text's length, counting both characters of a break.
        EXPECT_EQ(box.SelLength(), c.text.size());
    } else {
        EXPECT_EQ(box.SelStart(), 2);
        EXPECT_EQ(box.SelLength(), 1);
    }
}

// The end bounds the whole match: in EndLimitsTheMatch "AB" at 8 ends at 9 and is found, while in
// MatchMustEndBeforeEnd "ab" at 11 takes 11 and 12, which an end of 12 refuses. For whole words,
// "AB" at 8 and "ab" at 11 touch the underscore and are skipped, but "ab" at 16 after an ideograph
// counts.
INSTANTIATE_TEST_SUITE_P(
    Options, Finding,
    testing::Values(FindCase{"IgnoresCaseByDefault", "ab", 0, -1, {}, 0},
                    FindCase{"MatchCase", "ab", 0, -1, QTextDocument::FindCaseSensitively, 3},
                    FindCase{"FromTheCaret", "ab", -1, -1, {}, 3}, FindCase{"FromStart", "ab", 4, -1, {}, 8},
                    FindCase{"AcrossBreak", "b\r\nxa", 0, -1, {}, 4},
                    FindCase{"AcrossBreakMatchCase", "b\r\nxA", 0, -1, QTextDocument::FindCaseSensitively, 4},
                    FindCase{"AcrossBreakMatchCaseMisses", "b\r\nxa", 0, -1, QTextDocument::FindCaseSensitively, -1},
                    FindCase{"AcrossBreakWholeWord", "ab\r\nxAB_ab", 0, -1, QTextDocument::FindWholeWords, 3},
                    FindCase{"WholeWordSkipsInsideWords", "ab", 4, -1, QTextDocument::FindWholeWords, 16},
                    FindCase{"WholeWordBothOptions", "AB", 0, -1,
                             QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively, -1},
                    FindCase{"WholeWordNextToIdeographs", "中", 0, -1, QTextDocument::FindWholeWords, 14},
                    FindCase{"UnderscoreIsPartOfAWord", "_ab", 0, -1, QTextDocument::FindWholeWords, -1},
                    FindCase{"BreakAloneIsFound", "\r\n", 0, -1, {}, 5},
                    FindCase{"HalfABreakIsNot", "\nx", 0, -1, {}, -1},
                    FindCase{"EndLimitsTheMatch", "ab", 4, 12, {}, 8},
                    FindCase{"MatchMustEndBeforeEnd", "ab", 9, 12, {}, -1}, FindCase{"NotFound", "zz", 0, -1, {}, -1},
                    FindCase{"EmptyText", "", 0, -1, {}, -1}, FindCase{"StartPastEnd", "ab", 100, -1, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextBoxFind, RepeatedFindsFromTheCaretWalkThroughTheMatches)
{
    RichTextBox box;
    box.setText(Haystack);
    box.setSelStart(0);
    std::vector<int> found;
    // Each Find with no start goes on past the match the previous call selected; "AB" at 8 is
    // found because case is ignored, and the loop ends at the first -1, after 16.
    for (int at = box.Find("ab"); at >= 0; at = box.Find("ab"))
        found.push_back(at);
    EXPECT_EQ(found, (std::vector<int>{0, 3, 8, 11, 16}));
}

TEST(RichTextBoxFind, NegativeStartOrEndOtherThanMinusOneIsRefused)
{
    RichTextBox box;
    box.setText(Haystack);
    // Among negative positions only -1 has a meaning; -2 as start and -5 as end both raise
    // AppError.
    EXPECT_THROW(box.Find("ab", -2), AppError);
    EXPECT_THROW(box.Find("ab", 0, -5), AppError);
}

} // namespace
