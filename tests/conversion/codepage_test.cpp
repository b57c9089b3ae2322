/*
 * Tests the Cp936 and Cp950 code pages. It checks whole-text decode and encode, the per-code
 * charOf and codeOf lookups, the private-use assignments and unencodableCount, whose count must
 * match the question marks encode writes.
 */
#include "conversion/codepage.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

// Leads 0x81–0xFE give 126 rows. Trails 0x40–0xFE without 0x7F give 190 columns. 126 × 190 =
// 23940, and each of these codes must decode to one character and encode back to the same two
// bytes.
TEST(Cp936, EveryDoubleByteCodeReadsAsOneCharacterAndWritesBack)
{
    int codes = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const QByteArray b = bytes({lead, trail});
            const QString s = Cp936::decode(b);
            ASSERT_EQ(s.size(), 1) << std::hex << lead << trail;
            ASSERT_EQ(Cp936::encode(s), b) << std::hex << lead << trail;
            ++codes;
        }
    EXPECT_EQ(codes, 23940);
}

// The user-defined areas run one after another through consecutive private-use characters. All
// 2149 characters from U+E000 to U+E864 therefore have a code.
TEST(Cp936, PrivateUseAreasFollowTheWindowsAssignment)
{
    struct Row {
        int code;
        char16_t ch;
    };
    const Row rows[] = {
        // clang-format off
        {0xAAA1, 0xE000}, {0xAFFE, 0xE233}, // first user-defined area
        {0xF8A1, 0xE234}, {0xFEFE, 0xE4C5}, // second
        {0xA140, 0xE4C6}, {0xA7A0, 0xE765}, // third
        // clang-format on
        {0xA2AB, 0xE766}, // first of the other unassigned codes
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Cp936::charOf(r.code), r.ch) << std::hex << r.code;
        EXPECT_EQ(Cp936::codeOf(r.ch), r.code) << std::hex << r.code;
    }
    int privateUse = 0;
    for (int u = 0xE000; u <= 0xE864; ++u)
        privateUse += Cp936::codeOf(char16_t(u)) != Cp936::NoCode;
    EXPECT_EQ(privateUse, 0xE864 - 0xE000 + 1);
}

// Byte 0x80 stands alone as U+20AC. Two-byte codes and ASCII line ends decode as expected.
TEST(Cp936, SingleBytesAndTheirCharacters)
{
    EXPECT_EQ(Cp936::decode(bytes({0x80})), QString(QChar(0x20AC)));
    EXPECT_EQ(Cp936::encode(QString(QChar(0x20AC))), bytes({0x80}));
    EXPECT_EQ(Cp936::decode("A\r\n"), QStringLiteral("A\r\n"));
    EXPECT_EQ(Cp936::decode(bytes({0xB0, 0xA1})), QStringLiteral("啊"));
    EXPECT_EQ(Cp936::encode(u"中文"), bytes({0xD6, 0xD0, 0xCE, 0xC4}));
}

// A surrogate pair is written as a single "?", not one mark for each half.
TEST(Cp936, CharactersWithoutACodeWriteAsQuestionMarks)
{
    EXPECT_EQ(Cp936::encode(u"a\uD55Cb"), QByteArray("a?b")); // Hangul has no code in 936
    EXPECT_EQ(Cp936::encode(u"\U0001F600"), QByteArray("?")); // one mark for a surrogate pair
    EXPECT_EQ(Cp936::codeOf(u'\uD55C'), Cp936::NoCode);
}

// The count is the number of question marks that encode adds beyond the ones already in the text.
// U+FFFC counts, and each lone surrogate half counts once.
TEST(Cp936, UnencodableCountIsTheNumberOfQuestionMarksASaveWouldWrite)
{
    struct Row {
        const char16_t* text;
        qsizetype count;
    };
    const Row rows[] = {
        {u"", 0},
        {u"中文 abc ?\uE000\uF781", 0}, // a "?" of the text itself is kept
        {u"\U0001F600", 1}, // a pair counts once
        {u"\uD55C\uAD6D\uC5B4", 3}, // 한국어
        {u"\U00020000", 1}, // 𠀀
        {u"\uFFFC", 1}, // a picture's place
    };
    for (const Row& r : rows) {
        const QStringView text(r.text);
        EXPECT_EQ(Cp936::unencodableCount(text), r.count) << text.toString().toStdString();
        EXPECT_EQ(Cp936::encode(text).count('?') - text.count(u'?'), r.count);
    }
    const char16_t loneHalves[] = {0xD800, u'x', 0xDC00};
    EXPECT_EQ(Cp936::unencodableCount(QStringView(loneHalves, 3)), 2);
}

// A lead byte with no trail byte after it decodes to one character per byte, so encode gives back
// the exact bytes.
TEST(Cp936, ALeadByteOnItsOwnKeepsItsByte)
{
    // At the end, and before a byte that is no trail byte.
    for (const QByteArray& b : {bytes({0xA4}), bytes({0xA4, 0x0D}), bytes({0x81, 0x20})}) {
        const QString s = Cp936::decode(b);
        EXPECT_EQ(s.size(), b.size());
        EXPECT_EQ(Cp936::encode(s), b);
    }
}

// Trails 0x40–0x7E and 0xA1–0xFE are visited for each lead. A charOf of 0 means the code has no
// character and is skipped.
TEST(Cp950, EveryBig5CodeThatReadsAsACharacterWritesBack)
{
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail : {0x40, 0x7E, 0xA1, 0xFE})
            for (int t = trail; t <= (trail == 0x40 ? 0x7E : trail == 0xA1 ? 0xFE : trail); ++t) {
                const std::uint16_t code = static_cast<std::uint16_t>(lead << 8 | t);
                const char16_t c = Cp950::charOf(code);
                if (c == 0)
                    continue;
                ++mapped;
                const std::uint16_t back = Cp950::codeOf(c);
                // A few characters stand at two codes; they write as the Windows code.
                if (back != code) {
                    EXPECT_EQ(Cp950::charOf(back), c);
                }
            }
    EXPECT_GT(mapped, 19000);
    EXPECT_EQ(Cp950::codeOf(u'\u5341'), 0xA451); // 十, also at A2CC
    EXPECT_EQ(Cp950::codeOf(u'\u256D'), 0xA27E); // ╭, also at F9FA
}

// The user-defined areas of BIG5 follow one another through private use in the order of the rows.
// Code 0xA3C0 has no character.
TEST(Cp950, UserDefinedAreasAndKnownCodes)
{
    struct Row {
        int code;
        char16_t ch;
    };
    const Row rows[] = {
        // clang-format off
        {0xFA40, 0xE000}, {0xFEFE, 0xE310}, {0x8E40, 0xE311}, {0xA0FE, 0xEEB7},
        {0x8140, 0xEEB8}, {0x8DFE, 0xF6B0}, {0xC6A1, 0xF6B1}, {0xC8FE, 0xF848},
        {0xA4A4, u'中'}, {0xB752, u'愛'}, {0xABE1, u'後'}, {0xA440, u'一'},
        // clang-format on
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Cp950::charOf(r.code), r.ch) << std::hex << r.code;
        EXPECT_EQ(Cp950::codeOf(r.ch), r.code) << std::hex << r.code;
    }
    EXPECT_EQ(Cp950::charOf(0xA3C0), 0);
}
