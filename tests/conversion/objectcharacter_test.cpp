// A picture stands in a text as its object character (U+FFFC). It is no character to convert: every
// engine passes it through, once and in order, wherever it stands, so that the picture can go back
// where it ended up.
#include "conversion/charactersteps.h"
#include "conversion/cleanupsteps.h"
#include "conversion/converters.h"
#include "conversion/hexcodes.h"
#include "conversion/hz.h"
#include "conversion/linesteps.h"
#include "conversion/money.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr QChar Object = QChar::ObjectReplacementCharacter;

QString withObjects(const char16_t* text) { return QString::fromUtf16(text).replace(u'@', Object); }

template <class Step>
std::function<QString(QStringView)> lines()
{
    return [](QStringView text) {
        Step step;
        return transformLines(text, step, LineYield::None);
    };
}

struct EngineRow {
    const char* name;
    std::function<QString(QStringView)> engine;
    const char16_t* text; // @ stands for the object character
    const char16_t* expected; // nullptr: only the object characters are checked
};

} // namespace

TEST(ObjectCharacter, EveryEnginePassesItThrough)
{
    const EngineRow rows[] = {
        {"字符->十六进制", [](QStringView t) { return CharsToHexCodes(t); }, u"A@啊@", u"41@B0A1@"},
        {"十六进制->字符", [](QStringView t) { return HexCodesToChars(t).value_or(QStringLiteral("failed")); },
         u"41@B0A1@", u"A@啊@"},
        {"GBK->HZ", [](QStringView t) { return HzEncode(t); }, u"中@文", u"~{VP~}@~{ND~}"},
        {"HZ->GBK", [](QStringView t) { return HzDecode(t); }, u"~{VP~}@~{ND~}", u"中@文"},
        {"HZ->GBK unmarked", [](QStringView t) { return HzDecodeUnmarked(t); }, u"VP@ND", u"中@文"},
        {"GBK简->BIG5", [](QStringView t) { return ConvertGbkToBig5(t, ProgressStrip::none()); }, u"中@文", nullptr},
        {"HTM->TXT", [](QStringView t) { return HtmlPageToText(t, LineYield::None); }, u"<p>a@<img src=x @></p>",
         u"a@@\r\n"},
        {"HTM->TXT outside the body", [](QStringView t) { return HtmlPageToText(t, LineYield::None); },
         u"@<html><body>text</body>@</html>", u"@text\r\n@"},
        {"转人民币大写", [](QStringView t) { return AmountToChineseUpper(t).value_or(QStringLiteral("failed")); },
         u"@￥1005@元", u"@壹仟零伍元整@"},
        {"删多余空行", lines<DropBlankLinesStep>(), u"a\r\n\r\n@\r\n\r\nb", u"a\r\n@\r\nb\r\n"},
        {"原段首全带空格", lines<JoinBrokenLinesStep>(), u" a\r\n@\r\nb", nullptr},
        {"段落试分", lines<SplitParagraphsStep>(), u"  a@  b", nullptr},
        {"半角->全角", lines<HalfToFullWidthStep>(), u"a@ b", nullptr},
        {"中->英", lines<ChineseToEnglishPunctuationStep>(), u"，@。", nullptr},
        {"删全部回车", [](QStringView t) { return RemoveLineEnds(t); }, u"a\r\n@\r\nb", u"a@b"},
        {"删非段首空格", [](QStringView t) { return RemoveSpacesAndIndentLines(t); }, u"a @\r\n b", nullptr},
    };
    for (const EngineRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = withObjects(row.text);
        const QString result = row.engine(text);
        EXPECT_EQ(result.count(Object), text.count(Object)) << result.toStdString();
        if (row.expected) {
            EXPECT_EQ(result, withObjects(row.expected));
        }
    }
}

// A run of hexadecimal codes ends at a picture: each run between pictures reads as a text of its
// own, as the encoding wrote it.
TEST(ObjectCharacter, HexadecimalRunsEndAtAPicture)
{
    const QString text = withObjects(u"啊@B\r\n@");
    const QString codes = CharsToHexCodes(text);
    EXPECT_EQ(codes, withObjects(u"B0A1@420D0A@"));
    EXPECT_EQ(HexCodesToChars(codes), text);
    EXPECT_EQ(HexCodesToChars(withObjects(u"41@4X")), std::nullopt) << "a run that is no code";
}
