#include "conversion/codepage.h"
#include "conversion/codetables.h"
#include "conversion/converters.h"
#include "support/bytes.h"
#include "support/recordingstrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace {

// Text as the document holds it: the characters of these code page 936 bytes.
QString held(std::initializer_list<int> list) { return Cp936::decode(bytes(list)); }

QString chars(QStringView s) { return s.toString(); }

struct NamedConverter {
    const char* name;
    TextConverter convert;
};

const NamedConverter AllConverters[] = {
    {"GbkToBig5", ConvertGbkToBig5},
    {"Big5ToGbkSimplified", ConvertBig5ToGbkSimplified},
    {"Big5ToGbkTraditional", ConvertBig5ToGbkTraditional},
    {"GbkSimplifiedToTraditional", ConvertGbkSimplifiedToTraditional},
    {"GbkTraditionalToSimplified", ConvertGbkTraditionalToSimplified},
};

QString convert(TextConverter converter, QStringView source) { return converter(source, ProgressStrip::none()); }

// The walk as it is defined, byte by byte over the code page 936 bytes, with a character that
// code page cannot write passing as itself between two separately walked runs of bytes.
QString walkedByteByByte(QStringView source, std::span<const std::uint16_t> table,
                         int (*index)(std::uint8_t, std::uint8_t))
{
    QString out;
    QByteArray run;
    auto walkRun = [&] {
        for (qsizetype i = 0; i < run.size();) {
            const auto b1 = std::uint8_t(run[i]);
            const int k = i + 1 < run.size() ? index(b1, std::uint8_t(run[i + 1])) : -1;
            if (k < 0) {
                out += QChar(Cp936::charOf(b1));
                i += 1;
            } else {
                out += table[k] == CodeTables::NoCounterpart ? QStringLiteral("  ")
                                                             : QString(QChar(Cp936::charOf(table[k])));
                i += 2;
            }
        }
        run.clear();
    };
    for (const QChar c : source) {
        const std::uint16_t code = Cp936::codeOf(c.unicode());
        if (code == Cp936::NoCode) {
            walkRun();
            out += c;
            continue;
        }
        if (code > 0xFF)
            run.append(char(code >> 8));
        run.append(char(code & 0xFF));
    }
    walkRun();
    return out;
}

// Random texts of the characters that make walks interesting: lone lead bytes, bytes that are
// first bytes in one rule only, second bytes of every kind, and characters without a code.
QString randomText(std::mt19937& random)
{
    static const int bytePool[] = {0x20, 0x31, 0x3F, 0x40, 0x41, 0x7E, 0x80, 0x81, 0x82, 0x90, 0xA0, 0xA1,
                                   0xA3, 0xA4, 0xB0, 0xC6, 0xC8, 0xD6, 0xF9, 0xFE, 0xFF, 0x0D, 0x0A};
    std::uniform_int_distribution<int> pick(0, int(std::size(bytePool)) - 1), length(0, 24), kind(0, 19);
    QByteArray bytes;
    QString text;
    for (int n = length(random); n > 0; --n) {
        if (kind(random) == 0) {
            text += Cp936::decode(bytes) + QStringLiteral("한");
            bytes.clear();
        }
        bytes.append(char(bytePool[pick(random)]));
    }
    return text + Cp936::decode(bytes);
}

} // namespace

TEST(Converters, AgreeWithTheByteWalkOnRandomTexts)
{
    struct Case {
        TextConverter convert;
        std::span<const std::uint16_t> table;
        int (*index)(std::uint8_t, std::uint8_t);
    };
    const Case cases[] = {
        {ConvertGbkToBig5, CodeTables::GbkToBig5Table(), CodeTables::gbkIndex},
        {ConvertBig5ToGbkSimplified, CodeTables::Big5ToGbkSimplifiedTable(), CodeTables::big5Index},
        {ConvertBig5ToGbkTraditional, CodeTables::Big5ToGbkTraditionalTable(), CodeTables::big5Index},
        {ConvertGbkSimplifiedToTraditional, CodeTables::GbkToTraditionalTable(), CodeTables::gbkIndex},
        {ConvertGbkTraditionalToSimplified, CodeTables::GbkToSimplifiedTable(), CodeTables::gbkIndex},
    };
    std::mt19937 random(7);
    for (int run = 0; run < 3200; ++run) {
        // Long texts too, whose fill steps leave room for the walk to take characters in blocks:
        // mostly common characters, with the random pieces at random places.
        QString text = randomText(random);
        if (run >= 3000) {
            for (int piece = 0; piece < 150; ++piece)
                text += QString(int(random() % 40), QChar(random() % 2 ? u'中' : u'a')) + randomText(random);
        }
        for (const Case& c : cases)
            ASSERT_EQ(convert(c.convert, text), walkedByteByByte(text, c.table, c.index))
                << Cp936::encode(text).toHex(' ').toStdString();
    }
}

// Long texts of characters from all of GBK, two in five outside GB2312, with ASCII words: walked
// as BIG5, pairs form across characters most of the time, which the walk takes byte by byte in
// pieces; characters without a code and lone first bytes now and then, and at the end.
TEST(Converters, AgreeWithTheByteWalkOnTextsThatPairAcrossCharacters)
{
    struct Case {
        TextConverter convert;
        std::span<const std::uint16_t> table;
        int (*index)(std::uint8_t, std::uint8_t);
    };
    const Case cases[] = {
        {ConvertBig5ToGbkSimplified, CodeTables::Big5ToGbkSimplifiedTable(), CodeTables::big5Index},
        {ConvertBig5ToGbkTraditional, CodeTables::Big5ToGbkTraditionalTable(), CodeTables::big5Index},
        {ConvertGbkToBig5, CodeTables::GbkToBig5Table(), CodeTables::gbkIndex},
    };
    std::mt19937 random(12);
    std::uniform_int_distribution<int> lead(0x81, 0xFE), trail(0x40, 0xFE), kind(0, 99);
    for (int run = 0; run < 40; ++run) {
        QByteArray bytes;
        QString text;
        const int rare = run % 4 == 0 ? 0 : 1 + run % 5; // in a thousand: characters without a code
        while (bytes.size() < 6000) {
            const int k = kind(random);
            if (k < 70) {
                const int t = trail(random);
                bytes.append(char(lead(random))).append(char(t == 0x7F ? 0x80 : t));
            } else if (k < 90) {
                bytes.append(k < 80 ? "word " : "12,\r\n");
            } else if (k < 92) {
                bytes.append(char(lead(random))); // a lone first byte before whatever follows
            } else if (int(random() % 1000) < rare * 10) {
                text += Cp936::decode(bytes) + QStringLiteral("한");
                bytes.clear();
            }
        }
        if (run % 2)
            bytes.append(char(0xA4)); // ends with a byte that could start a pair
        text += Cp936::decode(bytes);
        for (const Case& c : cases)
            ASSERT_EQ(convert(c.convert, text), walkedByteByByte(text, c.table, c.index)) << "run " << run;
    }
}

TEST(Converters, WorkedRows)
{
    EXPECT_EQ(Cp936::encode(convert(ConvertGbkToBig5, u"爱中后")), bytes({0xB7, 0x52, 0xA4, 0xA4, 0xAB, 0xE1}));
    EXPECT_EQ(convert(ConvertGbkToBig5, u"爱"), chars(u"稲")); // BIG5 愛 as the document shows it
    EXPECT_EQ(convert(ConvertBig5ToGbkSimplified, held({0xB7, 0x52, 0xAB, 0xE1})), chars(u"爱后"));
    EXPECT_EQ(Cp936::encode(convert(ConvertBig5ToGbkTraditional, held({0xB7, 0x52, 0xAB, 0xE1}))),
              bytes({0x90, 0xDB, 0xE1, 0xE1}));
}

TEST(Converters, SimplifiedAndTraditionalForms)
{
    EXPECT_EQ(convert(ConvertGbkSimplifiedToTraditional, u"爱发后干里云几个么着，面只台了钜鉅。"),
              chars(u"愛發後幹裏雲幾個麼著，面只台了钜鉅。"));
    EXPECT_EQ(convert(ConvertGbkTraditionalToSimplified, u"乾幹髮發裡裏後麵臺著鉅钜瞭"),
              chars(u"干干发发里里后面台着巨巨瞭"));
}

TEST(Converters, AsciiComesOutUnchanged)
{
    const QString ascii = QStringLiteral("1. Hello, world!\r\n\tcharset=gb2312 ~{}\r\n");
    for (const NamedConverter& c : AllConverters)
        EXPECT_EQ(convert(c.convert, ascii), ascii) << c.name;
    EXPECT_EQ(ConvertBig5StringToGbk(ascii), ascii);
}

TEST(Converters, GbkToBig5Substitutes)
{
    // ① has no BIG5 code: two spaces, so the text grows by one character.
    EXPECT_EQ(convert(ConvertGbkToBig5, u"a①b"), chars(u"a  b"));
    // 鉅 is kept as the BIG5 鉅 instead of being simplified to a character BIG5 lacks.
    EXPECT_EQ(Cp936::encode(convert(ConvertGbkToBig5, u"鉅")), bytes({0xB9, 0x64}));
    EXPECT_EQ(Cp936::encode(convert(ConvertGbkToBig5, u"㈠")), bytes({0xA4, 0x40}));
}

// Characters whose first traditional form BIG5 lacks (爲 啓 衆 羣 牀 峯 僞) reach BIG5 in the form it
// has, from simplified and from traditional text alike, and come back from it.
TEST(Converters, GbkToBig5WritesTheFormBig5Has)
{
    QByteArray big5;
    for (const QChar c : QStringView(u"為啟眾群床峰偽鉅"))
        big5 += QByteArray(1, char(Cp950::codeOf(c.unicode()) >> 8)) + char(Cp950::codeOf(c.unicode()) & 0xFF);
    ASSERT_EQ(big5.size(), 16);
    for (QStringView gbk : {u"为启众群床峰伪钜", u"爲啓衆羣牀峯僞鉅", u"為啟眾群床峰偽鉅"})
        EXPECT_EQ(Cp936::encode(convert(ConvertGbkToBig5, gbk)), big5) << gbk.toString().toStdString();
    const QString held = Cp936::decode(big5);
    EXPECT_EQ(convert(ConvertBig5ToGbkSimplified, held), chars(u"为启众群床峰伪巨")); // 鉅 simplifies to 巨
    EXPECT_EQ(convert(ConvertBig5ToGbkTraditional, held), chars(u"為啟眾群床峰偽鉅"));
    EXPECT_EQ(convert(ConvertGbkSimplifiedToTraditional, u"为启众群床峰伪"), chars(u"為啟眾群床峰偽"));
}

TEST(Converters, Big5TextBeginningWithDigitAndFullStop)
{
    // "1." followed by BIG5 中: the first pair 31 2E is no BIG5 code and passes byte by byte.
    EXPECT_EQ(convert(ConvertBig5ToGbkSimplified, QStringLiteral("1.") + held({0xA4, 0xA4})), chars(u"1.中"));
}

TEST(Converters, Big5WalkPassesAFirstByteBelowA1Alone)
{
    // 81 passes alone and its partner A4 starts the next pair: A4 A4 is BIG5 中; 40 is "@".
    const QString result = convert(ConvertBig5ToGbkTraditional, held({0x81, 0xA4, 0xA4, 0x40}));
    EXPECT_EQ(Cp936::encode(result), bytes({0x81, 0xD6, 0xD0, 0x40}));
    EXPECT_EQ(result.size(), 3);
}

TEST(Converters, ALoneLastByteKeepsItsByte)
{
    const QString source = held({0x41, 0xA4});
    for (const NamedConverter& c : AllConverters)
        EXPECT_EQ(Cp936::encode(convert(c.convert, source)), bytes({0x41, 0xA4})) << c.name;
}

TEST(Converters, ALoneFirstByteNeverJoinsTheUnitAfterIt)
{
    // 丂 (81 40) in a BIG5 walk: 81 and 40 pass alone and stay two characters.
    const QString result = convert(ConvertBig5ToGbkSimplified, u"丂");
    EXPECT_EQ(result, QString(QChar(Cp936::charOf(0x81))) + QLatin1Char('@'));
}

TEST(Converters, CharactersOutsideCodePage936PassThrough)
{
    const QString source = QStringLiteral("한中😀") + QChar(0xFFFF);
    const QString expected = QStringLiteral("한") + held({0xA4, 0xA4}) + QStringLiteral("😀") + QChar(0xFFFF);
    EXPECT_EQ(convert(ConvertGbkToBig5, source), expected);
    for (const NamedConverter& c : AllConverters)
        EXPECT_TRUE(convert(c.convert, source).startsWith(QStringLiteral("한"))
                    && convert(c.convert, source).endsWith(QStringLiteral("😀") + QChar(0xFFFF)))
            << c.name;
}

TEST(Converters, ACharacterOutsideCodePage936SeparatesTheBytesAroundIt)
{
    // A4 and 40 stand on either side of 한; joined they would be BIG5 一.
    const QString source = held({0x41, 0xA4}) + QStringLiteral("한@");
    for (const NamedConverter& c : AllConverters)
        EXPECT_EQ(convert(c.convert, source), source) << c.name;
}

TEST(Converters, Big5StringToGbk)
{
    EXPECT_EQ(ConvertBig5StringToGbk(held({0xB7, 0x52, 0xAB, 0xE1, 0x41})), chars(u"爱后A"));
    EXPECT_EQ(ConvertBig5StringToGbk(QString()), QString());
}

TEST(ConverterProgress, FillGrowsToFullWidthAndYieldsOncePerFillStep)
{
    RecordingStrip strip;
    const QString source(10000, u'a'); // n = 9999: a fill every 99 steps
    ConvertGbkToBig5(source, strip);
    EXPECT_TRUE(strip.shown);
    ASSERT_GE(strip.fills.size(), 3u);
    EXPECT_EQ(strip.fills.front(), 0);
    EXPECT_EQ(strip.fills.back(), strip.width());
    EXPECT_TRUE(std::is_sorted(strip.fills.begin(), strip.fills.end()));
    // One yield for each fill update during the walk: about a hundred, not one per byte.
    EXPECT_EQ(std::size_t(strip.yields), strip.fills.size() - 2);
    EXPECT_GE(strip.yields, 100);
    EXPECT_LE(strip.yields, 102);
}

TEST(ConverterProgress, ASingleByteFillsOnlyAtTheEnd)
{
    RecordingStrip strip;
    EXPECT_EQ(ConvertGbkToBig5(u"a", strip), chars(u"a"));
    EXPECT_EQ(strip.fills, (std::vector<double>{0, strip.width()}));
}

TEST(ConverterProgress, AnEmptySourceLeavesTheStripShownAndEmpty)
{
    RecordingStrip strip;
    EXPECT_TRUE(ConvertBig5ToGbkSimplified(u"", strip).isEmpty());
    EXPECT_TRUE(strip.shown);
    EXPECT_EQ(strip.fills, std::vector<double>{0});
    EXPECT_EQ(strip.yields, 0);
}
