#include "tools/symbolsets.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString ch(char32_t code) { return QString(QChar(static_cast<char16_t>(code))); }

TEST(SymbolSetsTest, EachTabHasItsCaptionFontAndCells)
{
    struct Case {
        int tab;
        const char* caption;
        const char* font;
        int count;
        char32_t first, last;
    };
    const Case cases[] = {
        // clang-format off
        {1, "数学符号", "宋体", 55, 0xFF0B, 0x2030}, {2, "数字序号", "宋体", 60, 0x2488, 0x3229},
        {3, "罗马数字", "宋体", 22, 0x2160, 0x2179}, {4, "希腊字母", "Symbol", 52, u'A', u'z'},
        {5, "单位符号", "宋体", 26, 0x00B0, 0x00A4}, {6, "特殊标点", "宋体", 45, 0x2014, 0xFE5C},
        {7, "制表符号", "宋体", 30, 0x250F, 0x256D}, {8, "其它符号", "宋体", 54, 0xFF03, 0xFE68},
        {9, "汉字偏旁", "宋体", 83, 0x4E37, 0x91D2}, {10, "易学卦像", "易学卦象", 73, u'f', u'o'},
        {11, "拼音字母", "宋体", 32, 0x0101, 0x0261}, {12, "注音字母", "宋体", 37, 0x3105, 0x3129},
        // clang-format on
    };
    static_assert(std::size(cases) == SymbolSetCount);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const SymbolSet& set = symbolSet(c.tab);
        EXPECT_EQ(set.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(set.fontName, QString::fromUtf8(c.font));
        ASSERT_EQ(set.cells.size(), c.count);
        EXPECT_EQ(set.cells.first(), ch(c.first));
        EXPECT_EQ(set.cells.last(), ch(c.last));
        for (qsizetype k = 0; k < set.cells.size(); ++k) {
            const bool pair = c.tab == 6 && k == 7;
            EXPECT_EQ(set.cells[k].size(), pair ? 2 : 1) << "cell " << k;
        }
    }
}

TEST(SymbolSetsTest, CellsThatLookAlikeHoldTheirOwnCodes)
{
    struct Case {
        int tab, cell;
        QString text;
    };
    const Case cases[] = {
        // clang-format off
        {1, 5, ch(0xFF0F)},  {8, 50, ch(0xFF0F)},   {1, 53, ch(0x25)},    {5, 8, ch(0xFF05)},
        {5, 14, ch(0x2030)}, {6, 7, u"\uFE33\uFE34"_s}, {6, 41, ch(0x3014)}, {6, 42, ch(0x3015)},
        {6, 15, ch(0x3014)}, {9, 52, ch(0xE815)},   {9, 78, ch(0xE855)},  {9, 79, ch(0x8C78)},
        {10, 22, ch(0x22)},  {10, 34, ch(0x60)},    {11, 27, ch(0xE7C7)}, {11, 30, ch(0xE7C8)},
        {2, 20, ch(0x2460)}, {2, 50, ch(0x3220)},   {3, 12, ch(0x2170)},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(symbolSet(c.tab).cells.at(c.cell), c.text) << "tab " << c.tab << " cell " << c.cell;
}

TEST(SymbolSetsTest, HexagramTabUsesEachFigureCodeOnce)
{
    const QStringList& cells = symbolSet(HexagramTab).cells;
    QSet<char16_t> hexagrams;
    for (int k = 0; k < 64; ++k)
        hexagrams.insert(cells[k][0].unicode());
    QSet<char16_t> expected;
    for (char16_t code = 0x21; code <= 0x66; ++code)
        if (code != 0x26 && (code < 0x5B || code > 0x5F))
            expected.insert(code);
    EXPECT_EQ(hexagrams, expected);
    QSet<char16_t> trigrams;
    for (int k = 64; k < 72; ++k)
        trigrams.insert(cells[k][0].unicode());
    EXPECT_EQ(trigrams, (QSet<char16_t>{0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E}));
    EXPECT_EQ(cells[72], u"o"_s);
}

TEST(SymbolSetsTest, HexagramNamesByCell)
{
    const std::pair<int, const char*> cases[] = {
        // clang-format off
        {0, "乾"},  {1, "坤"},  {8, "小畜"}, {32, "遯"}, {63, "未济"}, {64, "乾"}, {65, "坤"},
        {66, "震"}, {67, "艮"}, {68, "离"},  {69, "坎"}, {70, "兑"},   {71, "巽"}, {72, "阴阳鱼"},
        {73, ""},   {83, ""},   {-1, ""},
        // clang-format on
    };
    for (const auto& [cell, name] : cases)
        EXPECT_EQ(hexagramName(cell), QString::fromUtf8(name)) << "cell " << cell;
}

TEST(SymbolSetsTest, PaletteOpensWithTheMathematicalSignsAndAnAsciiSolidus)
{
    QStringList expected = symbolSet(1).cells;
    expected[5] = u"/"_s;
    EXPECT_EQ(startCellTexts(), expected);
}

} // namespace
