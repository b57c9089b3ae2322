/*
 * Tests the character-level line steps (full to half width, punctuation in both directions, HTML
 * to text) together with the HtmlBody cutter and ToProperCase. Each step row is written in the
 * notation that notation() expands, run through transformLines and compared with the expected
 * lines. ToProperCase and HtmlBody are called directly on plain strings.
 */
#include "conversion/charactersteps.h"

#include "support/notation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Picks what makeStep builds. EnglishToChineseKeepingStops is the same step as EnglishToChinese,
// but with keepFullStops() called before it runs.
enum class Tool { FullToHalf, ChineseToEnglish, EnglishToChinese, EnglishToChineseKeepingStops, Html };

// Builds a fresh step for each row, so no state is carried from one row into the next. The nullptr
// after the switch is reached only for a value outside the enum.
std::unique_ptr<LineStep> makeStep(Tool tool)
{
    switch (tool) {
    case Tool::FullToHalf: return std::make_unique<FullToHalfWidthStep>();
    case Tool::ChineseToEnglish: return std::make_unique<ChineseToEnglishPunctuationStep>();
    case Tool::EnglishToChinese: return std::make_unique<EnglishToChinesePunctuationStep>();
    case Tool::EnglishToChineseKeepingStops: {
        auto step = std::make_unique<EnglishToChinesePunctuationStep>();
        step->keepFullStops();
        return step;
    }
    case Tool::Html: return std::make_unique<HtmlToTextStep>();
    }
    return nullptr;
}

struct StepRow {
    Tool tool;
    const char16_t* text;
    const char16_t* result;
};

class CharacterStepTest : public testing::TestWithParam<StepRow> {};

// Most rows expect a ⏎ after the last line even when the input has none, so transformLines ends
// every written line. The last HTML row expects nothing, because every line it reads yields no
// text.
TEST_P(CharacterStepTest, TransformsEveryLine)
{
    const StepRow& row = GetParam();
    auto step = makeStep(row.tool);
    EXPECT_EQ(transformLines(notation(row.text), *step, LineYield::None), notation(row.result));
}

// Only the full-width forms of ASCII are narrowed: □ becomes ··, and 。、 with U+FF00 and U+FF5F,
// which lie just outside that range, stay as they are.
INSTANTIATE_TEST_SUITE_P(FullToHalfWidth, CharacterStepTest,
                         testing::Values(StepRow{Tool::FullToHalf, u"ＡＢｃ１２３！", u"ABc123!⏎"},
                                         StepRow{Tool::FullToHalf, u"＂～□甲", u"\"~··甲⏎"},
                                         StepRow{Tool::FullToHalf, u"。、\uFF00\uFF5F", u"。、\uFF00\uFF5F⏎"}));

// 〈、《》 have no counterpart in this direction and are kept. The second row shows that the line end
// inside the text survives.
INSTANTIATE_TEST_SUITE_P(ChineseToEnglish, CharacterStepTest,
                         testing::Values(StepRow{Tool::ChineseToEnglish, u"，。〉；‘′’（）：“”？！",
                                                 u",.>;'''():\"\"?!⏎"},
                                         StepRow{Tool::ChineseToEnglish, u"〈、《》⏎甲", u"〈、《》⏎甲⏎"}));

// Straight quotes are replaced by opening and closing marks in turn. The turn is counted over the
// whole text, so a quote opened on one line closes on the next.
INSTANTIATE_TEST_SUITE_P(EnglishToChinese, CharacterStepTest,
                         testing::Values(StepRow{Tool::EnglishToChinese, u"He said \"yes\".", u"He said “yes”。⏎"},
                                         StepRow{Tool::EnglishToChineseKeepingStops, u"He said \"yes\".",
                                                 u"He said “yes”.⏎"},
                                         StepRow{Tool::EnglishToChinese, u"'a' and 'b'", u"‘a’ and ‘b’⏎"},
                                         StepRow{Tool::EnglishToChinese, u"\"x⏎y\"", u"“x⏎y”⏎"}, // counted across lines
                                         StepRow{Tool::EnglishToChinese, u",;():?!", u"，；（）：？！⏎"}));

// Tags, comments spanning lines and blank lines are dropped. Only the lowercase entity names in
// these rows are replaced; &AMP; and &#65; pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    HtmlToText, CharacterStepTest,
    testing::Values(StepRow{Tool::Html, u"⏎<P>Fish &amp; chips</P>⏎⏎<P>A &lt;b&gt; tag</P><!-- note⏎ spans lines -->",
                            u"Fish···chips⏎A &lt;b··tag⏎"},
                    StepRow{Tool::Html, u"&AMP; &amp;amp; &nbsp;&quot;&ouml;&copy;&reg;&#65;",
                            u"&AMP; ·amp; ·····&#65;⏎"},
                    StepRow{Tool::Html, u"·<b>·</b>□⏎<br>", u""}));

// The body tags are matched in any case, and the opening tag may carry attributes. Without an
// opening tag, the text is cut at a closing tag. Without a closing tag, the whole text is
// returned, even an unfinished "<body".
TEST(HtmlBody, CutsBetweenTheBodyTagsInAnyCase)
{
    EXPECT_EQ(HtmlBody(u"<html><HEAD></HEAD><BODY bgcolor=1>text</BODY></html>"), u"text");
    EXPECT_EQ(HtmlBody(u"<style>body{}</style><body>\r\ntext\r\n</body>"), u"\r\ntext\r\n");
    EXPECT_EQ(HtmlBody(u"<title>t</title>text"), u"<title>t</title>text");
    EXPECT_EQ(HtmlBody(u"a</Body>b"), u"a");
    EXPECT_EQ(HtmlBody(u"<body"), u"<body");
}

// Tab, the line breaks, vertical tab, form feed, NUL and U+3000 start a word, but "." does not.
// Full-width letters change case too. A surrogate pair is cased as one character (𐐨𐐨 becomes 𐐀𐐨),
// and a lone high surrogate is kept.
TEST(ProperCase, StartsWordsOnlyAfterTheSeparators)
{
    EXPECT_EQ(ToProperCase(u"hello WORLD-wide"), u"Hello World-wide");
    const char16_t separated[] = u"a\tb\nc\rd\ve\ff\0g\u3000h.i";
    const char16_t started[] = u"A\tB\nC\rD\vE\fF\0G\u3000h.i";
    EXPECT_EQ(ToProperCase(QStringView(separated, std::size(separated) - 1)),
              QStringView(started, std::size(started) - 1));
    EXPECT_EQ(ToProperCase(u"ｈＥＬＬＯ 𐐨𐐨 \xD801x"), u"Ｈｅｌｌｏ 𐐀𐐨 \xD801x");
}

} // namespace
