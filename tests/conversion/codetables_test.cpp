/*
 * Tests the conversion tables between GBK and BIG5 and between simplified and traditional forms.
 * It checks their index rules (190 GBK codes a row from lead 0x81, 157 BIG5 codes a row from lead
 * 0xA1) and sample rows. It also checks that the tables agree with Cp936, Cp950 and the fixture of
 * variant forms.
 */
#include "conversion/codepage.h"
#include "conversion/codetables.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>
#include <set>

using namespace CodeTables;

namespace {

// Splits the code into its lead and trail bytes and reads the table at gbkIndex. big5Entry does
// the same with big5Index.
std::uint16_t gbkEntry(std::span<const std::uint16_t> table, std::uint16_t code)
{
    return table[gbkIndex(code >> 8, code & 0xFF)];
}

std::uint16_t big5Entry(std::span<const std::uint16_t> table, std::uint16_t code)
{
    return table[big5Index(code >> 8, code & 0xFF)];
}

// Inverts gbkIndex. The row gives the lead from 0x81, and columns from 63 on skip trail 0x7F.
// Index 63 gives 0x8180, and index 190 gives 0x8240.
std::uint16_t gbkCodeAt(int index)
{
    const int column = index % 190;
    return static_cast<std::uint16_t>((0x81 + index / 190) << 8 | (0x40 + column + (column >= 63)));
}

// Inverts big5Index. Columns 0–62 are trails 0x40–0x7E, and the rest start at 0xA1. Index 63 gives
// 0xA1A1, and index 157 gives 0xA240.
std::uint16_t big5CodeAt(int index)
{
    const int column = index % 157;
    return static_cast<std::uint16_t>((0xA1 + index / 157) << 8 | (column < 63 ? 0x40 + column : 0xA1 + column - 63));
}

std::uint16_t gbkOf(char16_t c) { return Cp936::codeOf(c); }

} // namespace

// The last row works out as 190 + (0x31 − 0x40) = 175.
TEST(IndexRules, GbkRowsOf190Codes)
{
    struct Row {
        unsigned b1, b2;
        int index;
    };
    for (Row r : {Row{0x81, 0x40, 0},
                  {0x81, 0x7E, 62},
                  {0x81, 0x80, 63},
                  {0x82, 0x40, 190},
                  {0xFE, 0xFE, GbkEntries - 1},
                  {0x80, 0xFE, -1},
                  {0xFF, 0x40, -1},
                  {0x41, 0x42, -1},
                  // The second byte is not tested: only the range of the index decides.
                  {0x82, 0x31, 190 - 0x0F}})
        EXPECT_EQ(gbkIndex(r.b1, r.b2), r.index) << std::hex << r.b1 << ' ' << r.b2;
}

// Trails 0x7F–0xA0 and leads below 0xA1 give −1.
TEST(IndexRules, Big5RowsOf157Codes)
{
    struct Row {
        unsigned b1, b2;
        int index;
    };
    for (Row r : {Row{0xA1, 0x40, 0},
                  {0xA1, 0x7E, 62},
                  {0xA1, 0xA1, 63},
                  {0xA2, 0x40, 157},
                  {0xFE, 0xFE, Big5Entries - 1},
                  {0xA4, 0x80, -1},
                  {0xA4, 0xA0, -1},
                  {0xA4, 0x7F, -1},
                  {0xA0, 0xFE, -1},
                  {0x81, 0x40, -1},
                  {0x31, 0x2E, -1}})
        EXPECT_EQ(big5Index(r.b1, r.b2), r.index) << std::hex << r.b1 << ' ' << r.b2;
}

TEST(CodeTables, WorkedRows)
{
    EXPECT_EQ(gbkEntry(GbkToBig5Table(), 0xB0AE), 0xB752); // 爱 -> 愛
    EXPECT_EQ(gbkEntry(GbkToBig5Table(), 0xD6D0), 0xA4A4); // 中
    EXPECT_EQ(gbkEntry(GbkToBig5Table(), 0xBAF3), 0xABE1); // 后 -> 後
    EXPECT_EQ(big5Entry(Big5ToGbkSimplifiedTable(), 0xB752), 0xB0AE);
    EXPECT_EQ(big5Entry(Big5ToGbkSimplifiedTable(), 0xABE1), 0xBAF3);
    EXPECT_EQ(big5Entry(Big5ToGbkTraditionalTable(), 0xB752), 0x90DB);
    EXPECT_EQ(big5Entry(Big5ToGbkTraditionalTable(), 0xABE1), 0xE1E1);
}

// Each character is looked up by its GBK code and compared with the character at the same place in
// to. Characters such as 面, 只 and 台 map to themselves.
TEST(CodeTables, SimplifiedToTraditionalRows)
{
    // A traditional form that BIG5 also writes: 為, not 爲.
    const QStringView from = u"爱发后干里云几个么着面只台了钜鉅为启众伪群床峰";
    const QStringView to = u"愛發後幹裏雲幾個麼著面只台了钜鉅為啟眾偽群床峰";
    for (qsizetype i = 0; i < from.size(); ++i)
        EXPECT_EQ(Cp936::charOf(gbkEntry(GbkToTraditionalTable(), gbkOf(from[i].unicode()))), to[i].unicode())
            << int(from[i].unicode());
}

// Several traditional forms fold into one simplified character, as 乾 and 幹 both become 干. 瞭 is
// kept.
TEST(CodeTables, TraditionalToSimplifiedRows)
{
    const QStringView from = u"乾幹髮發裡裏後麵臺著鉅钜瞭為爲啟啓眾衆";
    const QStringView to = u"干干发发里里后面台着巨巨瞭为为启启众众";
    for (qsizetype i = 0; i < from.size(); ++i)
        EXPECT_EQ(Cp936::charOf(gbkEntry(GbkToSimplifiedTable(), gbkOf(from[i].unicode()))), to[i].unicode())
            << int(from[i].unicode());
}

// Both form tables cover every GBK index. No entry is a gap, and every entry reads as a character
// in Cp936.
TEST(CodeTables, FormTablesHoldOnlyGbkCodes)
{
    for (auto table : {GbkToSimplifiedTable(), GbkToTraditionalTable()}) {
        ASSERT_EQ(table.size(), std::size_t(GbkEntries));
        for (std::uint16_t entry : table) {
            ASSERT_NE(entry, NoCounterpart);
            ASSERT_NE(Cp936::charOf(entry), 0) << std::hex << entry;
        }
    }
}

// The expected set is 4 single codes, 63 codes from 0xA3C0 to 0xA3FE, and 94 + 157 + 157 = 408
// codes from 0xC6A1 to 0xC8FE, so 475 in all. Both BIG5 tables must have gaps exactly there.
TEST(CodeTables, Big5CharactersWithoutGbkCode)
{
    std::set<std::uint16_t> expected = {0xA145, 0xA15A, 0xA1C2, 0xA1C5};
    for (int code = 0xA3C0; code <= 0xA3FE; ++code)
        expected.insert(std::uint16_t(code));
    for (int k = 0; k < Big5Entries; ++k)
        if (big5CodeAt(k) >= 0xC6A1 && big5CodeAt(k) <= 0xC8FE)
            expected.insert(big5CodeAt(k));
    ASSERT_EQ(expected.size(), 475u);

    std::set<std::uint16_t> traditional, simplified;
    for (int k = 0; k < Big5Entries; ++k) {
        if (Big5ToGbkTraditionalTable()[k] == NoCounterpart)
            traditional.insert(big5CodeAt(k));
        if (Big5ToGbkSimplifiedTable()[k] == NoCounterpart)
            simplified.insert(big5CodeAt(k));
    }
    EXPECT_EQ(traditional, expected);
    EXPECT_EQ(simplified, expected);
}

// The BIG5 tables must agree with the program's own code pages, or text converted to GBK would
// not read as the BIG5 characters it came from.
TEST(CodeTables, Big5TablesFollowTheCodePagesAndTheSimplifiedForms)
{
    // A traditional entry must be the Cp936 code of the character that Cp950 reads at that BIG5
    // code. The simplified entry must be that GBK code passed through GbkToSimplifiedTable.
    for (int k = 0; k < Big5Entries; ++k) {
        const std::uint16_t entry = Big5ToGbkTraditionalTable()[k];
        if (entry == NoCounterpart)
            continue;
        ASSERT_EQ(Cp936::codeOf(Cp950::charOf(big5CodeAt(k))), entry) << std::hex << big5CodeAt(k);
        ASSERT_EQ(Big5ToGbkSimplifiedTable()[k], gbkEntry(GbkToSimplifiedTable(), entry)) << std::hex << big5CodeAt(k);
    }
}

namespace {

// Every traditional or variant form of the GBK characters that have one, as OpenCC lists them,
// written by a generator script from OpenCC's tables alone.
std::map<char16_t, QString> variantForms()
{
    // Each line holds a character, one separator, then its forms. An unopened file gives an empty
    // map, which the caller's size check then stops.
    QFile file(QStringLiteral(MOZHOU_FIXTURES "/text/gbk-variant-forms.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::map<char16_t, QString> forms;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        forms[line[0].unicode()] = line.mid(2);
    return forms;
}

} // namespace

// A character BIG5 can write in its traditional form, in a variant form or as itself never
// becomes a gap; the traditional form comes first where BIG5 has it.
TEST(CodeTables, GbkToBig5LeavesAGapOnlyWhereBig5HasNoForm)
{
    // These twelve codes get the substitutes checked in GbkToBig5Substitutes, so they are left out
    // of the form rule.
    const std::set<std::uint16_t> substituted
        = {0xA2E5, 0xA2E6, 0xA2E7, 0xA2E8, 0xA2E9, 0xA2EA, 0xA2EB, 0xA2EC, 0xA2ED, 0xA2EE, 0xA3A2, 0xA95A};
    const auto forms = variantForms();
    ASSERT_GT(forms.size(), 2000u);
    int characters = 0, gaps = 0;
    // Codes that do not read as a character, or that do not come back to themselves through
    // codeOf, are skipped.
    for (int k = 0; k < GbkEntries; ++k) {
        const char16_t c = Cp936::charOf(gbkCodeAt(k));
        if (c == 0 || Cp936::codeOf(c) != gbkCodeAt(k) || substituted.count(gbkCodeAt(k)))
            continue;
        ++characters;
        std::set<std::uint16_t> big5Codes;
        const auto found = forms.find(c);
        // The candidates are the character itself plus its listed forms. Only two-byte BIG5 codes
        // count.
        for (const QChar form : QString(QChar(c)) + (found == forms.end() ? QString() : found->second)) {
            const std::uint16_t big5 = Cp950::codeOf(form.unicode());
            if (big5 != Cp950::NoCode && big5 > 0xFF)
                big5Codes.insert(big5);
        }
        const std::uint16_t entry = GbkToBig5Table()[k];
        gaps += entry == NoCounterpart;
        if (big5Codes.empty()) {
            ASSERT_EQ(entry, NoCounterpart) << std::hex << gbkCodeAt(k);
            continue;
        }
        ASSERT_TRUE(big5Codes.count(entry)) << std::hex << gbkCodeAt(k) << " gives " << entry;
        // When the traditional form has a BIG5 code, the entry must be that code and not a
        // variant.
        const std::uint16_t traditional = Cp950::codeOf(Cp936::charOf(GbkToTraditionalTable()[k]));
        if (traditional != Cp950::NoCode) {
            ASSERT_EQ(entry, traditional) << std::hex << gbkCodeAt(k);
        }
    }
    // The number of gaps is fixed at 5926, so a table change that adds or closes a gap fails here.
    EXPECT_GE(characters, 21886 - 12); // the user-defined areas as well
    EXPECT_EQ(gaps, 5926);
}

TEST(CodeTables, GbkToBig5Substitutes)
{
    struct Row {
        std::uint16_t gbk, big5;
    };
    const Row rows[] = {
        // clang-format off
        {0xA2E5, 0xA440}, {0xA2E6, 0xA447}, {0xA2E7, 0xA454}, {0xA2E8, 0xA57C}, {0xA2E9, 0xA4AD}, // ㈠ … ㈤
        {0xA2EA, 0xA4BB}, {0xA2EB, 0xA443}, {0xA2EC, 0xA44B}, {0xA2ED, 0xA445}, {0xA2EE, 0xA451}, // ㈥ … ㈩
        // clang-format on
        {0xA3A2, 0xA1A8}, // ＂ -> ”
        {0xA95A, 0xAEE8}, // ㈱ -> 株
    };
    for (Row r : rows)
        EXPECT_EQ(gbkEntry(GbkToBig5Table(), r.gbk), r.big5) << std::hex << r.gbk;
}

// 鉅 and 钜 must both give the same BIG5 code, 0xB964. ① must stay a gap.
TEST(CodeTables, GbkToBig5KeepsJuAndDropsCircledNumbers)
{
    EXPECT_EQ(gbkEntry(GbkToBig5Table(), gbkOf(u'鉅')), 0xB964);
    EXPECT_EQ(gbkEntry(GbkToBig5Table(), gbkOf(u'钜')), 0xB964);
    EXPECT_EQ(gbkEntry(GbkToBig5Table(), gbkOf(u'①')), NoCounterpart);
}
