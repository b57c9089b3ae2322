/*
 * Tests the two readings of a compound file into text, and the check run on text once it is
 * loaded. ExtractWordTextFiltered is fed files built by wordFile: the compound-file signature,
 * filler up to byte 1398, then the row's text as UTF-16LE, so the text begins at the 700th
 * character; each row compares what is kept. ExtractWordTextRaw is checked to read the whole file
 * as UTF-16 from its first byte. Both readings are checked for how they show and fill a
 * RecordingStrip. checkLoadedWordText is checked row by row for the question and refusal it
 * returns for a loaded text and mode.
 */
#include "conversion/wordtext.h"
#include "support/casenames.h"

#include "conversion/codepage.h"
#include "support/recordingstrip.h"

#include <gtest/gtest.h>

namespace {

// 1398 bytes are 699 UTF-16 characters, so the first character appended after them is the 700th.
constexpr int HeaderBytes = 1398;

// Writes each UTF-16 unit low byte first; a character beyond 0xFFFF goes out as its two surrogate
// units.
QByteArray utf16le(QStringView text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// A compound file's signature, header bytes up to the text, then the text as UTF-16LE.
QByteArray wordFile(QStringView text)
{
    QByteArray file = QByteArray::fromHex("D0CF11E0A1B11AE1");
    // The filler is 'x' at every index divisible by 3 and 0x01 elsewhere, so the header never
    // holds a zero byte.
    while (file.size() < HeaderBytes)
        file.append(file.size() % 3 == 0 ? 'x' : '\x01');
    return file + utf16le(text);
}

struct FilteredRow {
    const char* name;
    QString text; // from the 700th character on
    QString kept;
};

// Gives gtest the row's name to print in place of its bytes.
void PrintTo(const FilteredRow& row, std::ostream* os) { *os << row.name; }

class FilteredTest : public testing::TestWithParam<FilteredRow> {};

TEST_P(FilteredTest, KeepsPairsOfOrdinaryCharactersFromCharacter700)
{
    EXPECT_EQ(ExtractWordTextFiltered(wordFile(GetParam().text)), GetParam().kept);
}

const QChar Nul(0);

// In the code-page row, U+D55C has no code in the code page and reads as ?, and a pair that starts
// with ? is not kept, which leaves AB. In the last row no NUL follows, and the lone final C is
// still kept.
INSTANTIATE_TEST_SUITE_P(
    Walk, FilteredTest,
    testing::Values(FilteredRow{"text up to the first NUL", QStringLiteral("Hello, 世界!") + Nul + "more",
                                QStringLiteral("Hello, 世界!")},
                    FilteredRow{"early NULs passed over", Nul + QString(Nul) + "AB" + Nul + Nul + "CD" + Nul + "EF",
                                QStringLiteral("ABCD")},
                    FilteredRow{"no pair starts with ? or U+0002", QStringLiteral("?AB") + QChar(2) + "CDE?" + Nul,
                                QStringLiteral("ABCDE?")},
                    FilteredRow{"characters outside the code page read as ?", QStringLiteral("\uD55CAB") + Nul,
                                QStringLiteral("AB")},
                    FilteredRow{"no pair ends with NUL", QStringLiteral("A") + Nul + "BCDE" + Nul,
                                QStringLiteral("BCDE")},
                    FilteredRow{"last character alone", QStringLiteral("ABC"), QStringLiteral("ABC")}),
    CaseName());

TEST(ExtractWordTextFiltered, StartsAtCharacter700)
{
    // header699 holds 1396 bytes, which is 698 characters. After it, A is character 699 and B is
    // character 700, so only B is kept; with nothing past the header, or no bytes at all, the
    // result is empty.
    const QByteArray header699 = wordFile(u"").left(HeaderBytes - 2);
    EXPECT_EQ(ExtractWordTextFiltered(header699 + utf16le(u"AB")), QStringLiteral("B"));
    EXPECT_EQ(ExtractWordTextFiltered(header699), QString());
    EXPECT_EQ(ExtractWordTextFiltered(QByteArray()), QString());
}

TEST(ExtractWordTextFiltered, ShowsTheStripAndEndsFull)
{
    RecordingStrip strip;
    // Over 5000 characters of text the strip must be shown, start at 0, move past 0 and end at
    // 1500.
    ExtractWordTextFiltered(wordFile(QString(5000, u'a')), strip);
    EXPECT_TRUE(strip.shown);
    ASSERT_GE(strip.fills.size(), 3u);
    EXPECT_EQ(strip.fills.front(), 0);
    EXPECT_GT(strip.fills[1], 0);
    EXPECT_EQ(strip.fills.back(), 1500);
}

TEST(ExtractWordTextRaw, KeepsTheWholeFileAsUtf16)
{
    const QByteArray file = QByteArray::fromHex("D0CF") + utf16le(QStringLiteral("A") + Nul + "\u4E2D");
    // The bytes D0 CF read as the unit U+CFD0, which becomes ?; the NUL and 中 are both kept, so
    // raw reading does not stop at NUL.
    EXPECT_EQ(ExtractWordTextRaw(file), QStringLiteral("?A") + Nul + "\u4E2D"); // U+CFD0 has no GBK code
    RecordingStrip strip;
    ExtractWordTextRaw(file, strip);
    EXPECT_FALSE(strip.shown);
    // Raw reading never shows the strip and fills it exactly once, straight to 1500.
    EXPECT_EQ(strip.fills, std::vector<double>{1500});
}

TEST(ExtractWordTextRaw, AnOddLastBytePairsWithAZeroByte)
{
    // The trailing B is paired with a zero high byte and reads as B; a file that ends on a full
    // pair adds nothing more.
    EXPECT_EQ(ExtractWordTextRaw(QByteArray("A\0B", 3)), QStringLiteral("AB"));
    EXPECT_EQ(ExtractWordTextRaw(QByteArray("A\0", 2)), QStringLiteral("A"));
}

// question and refusal are the texts checkLoadedWordText must return, empty where it should return
// none.
struct CheckRow {
    const char* name;
    bool compoundFile; // the loaded text begins with the signature of a compound file
    const char16_t* loaded;
    WordTextMode mode;
    QString question;
    QString refusal;
};

void PrintTo(const CheckRow& row, std::ostream* os) { *os << row.name; }

class CheckTest : public testing::TestWithParam<CheckRow> {};

TEST_P(CheckTest, TellsWhatToAskAndRefuse)
{
    const CheckRow& row = GetParam();
    // The signature is decoded through Cp936 so the loaded text starts as a compound file read
    // through that code page would.
    const QString signature = Cp936::decode(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    const QString loaded = (row.compoundFile ? signature : QString()) + QString::fromUtf16(row.loaded);
    const WordTextCheck check = checkLoadedWordText(loaded, row.mode);
    EXPECT_EQ(check.question, row.question);
    EXPECT_EQ(check.refusal, row.refusal);
}

const QString RawQuestion = QStringLiteral("不是word文件或原文件结构已破坏，不能转换。坚持转换吗？");
const QString FilteredQuestion = QStringLiteral("不是word文件或已作处理，不能转换。还坚持转换吗？");

// The empty text gets only the refusal, never a question. With both version markers present, the
// 6.0 refusal is expected. A text without the signature can get a question and a refusal together.
// A lowercase marker is not matched.
INSTANTIATE_TEST_SUITE_P(
    Checks, CheckTest,
    testing::Values(CheckRow{"empty", false, u"", WordTextMode::Raw, "", QStringLiteral("请先打开文件！")},
                    CheckRow{"compound file", true, u"text", WordTextMode::Filtered, "", ""},
                    CheckRow{"other file, raw", false, u"text", WordTextMode::Raw, RawQuestion, ""},
                    CheckRow{"other file, filtered", false, u"text", WordTextMode::Filtered, FilteredQuestion, ""},
                    CheckRow{"Word 5.0", true, u"Microsoft Word 5.0", WordTextMode::Raw, "",
                             QStringLiteral("不能转换Word 5.0文件！")},
                    CheckRow{"Word 6.0 wins", true, u"Microsoft Word 5.0 Microsoft Word 6.0", WordTextMode::Raw, "",
                             QStringLiteral("不能转换Word 6.0文件！")},
                    CheckRow{"question before refusal", false, u"xMicrosoft Word 6.0", WordTextMode::Filtered,
                             FilteredQuestion, QStringLiteral("不能转换Word 6.0文件！")},
                    CheckRow{"case counts", true, u"microsoft word 6.0", WordTextMode::Raw, "", ""}),
    CaseName());

} // namespace
