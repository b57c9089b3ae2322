// Reading plain files: UTF-8 told from code page 936 by the bytes alone, byte-order marks, line
// ends, and writing line ends back.
#include "conversion/codepage.h"
#include "conversion/converters.h"
#include "conversion/textfiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

QByteArray gbk(const char16_t* text) { return Cp936::encode(QString::fromUtf16(text)); }
QByteArray big5(const char16_t* text)
{
    return Cp936::encode(ConvertGbkToBig5(QString::fromUtf16(text), ProgressStrip::none()));
}
QByteArray utf8(const char16_t* text) { return QString::fromUtf16(text).toUtf8(); }

TEST(TextFiles, UtfEightIsToldFromCodePageBytes)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        bool utf8;
    };
    const Row rows[] = {
        {"empty", "", false},
        {"ASCII reads the same either way", "plain text\r\n", false},
        {"Chinese", utf8(u"中文"), true},
        {"one punctuation mark among ASCII", utf8(u"end。"), true},
        {"an emoji", utf8(u"ok 😀"), true},
        {"Korean words", utf8(u"한국어 문장"), true},
        {"Russian words", utf8(u"Привет, мир"), true},
        {"German word", utf8(u"Grüße"), true},
        {"accented letters joined to ASCII ones", utf8(u"naïve café"), true},
        {"Russian letters that are GB2312 bytes too", utf8(u"СТУ"), false},
        {"GBK that is no UTF-8", gbk(u"中文文本"), false},
        {"overlong form", "\xC0\xAF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"cut short", "\xE4\xB8", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TextFiles::isUtf8(r.bytes), r.utf8) << r.what;
}

TEST(TextFiles, GbkAndBig5ThatAreValidUtfEightByChanceStayInTheCodePage)
{
    // Read as UTF-8, each gives a few letters, often of two scripts, none joined to ASCII letters.
    const struct {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"小时 (Сʱ)", gbk(u"小时 (00..23)")},
        {"为 alone (Ϊ)", gbk(u"为")},
        {"系统 (ϵͳ, two Greek letters)", gbk(u"GNU 系统.")},
        {"traditional 訊號 (Ӎ̖)", gbk(u".SH \"訊號\"")},
        {"traditional 詳見 (ԔҊ, two Cyrillic letters)", gbk(u"(詳見 networks)")},
        {"traditional 頁碼 (퓴a, a Hangul syllable)", gbk(u"頁碼.")},
        {"BIG5 讀 (Ū)", big5(u"讀:POLLIN")},
        {"GB2312 read as three Cyrillic letters (СТУ)", QByteArray("\xD0\xA1\xD0\xA2\xD0\xA3")},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(QByteArrayView(r.bytes).isValidUtf8()) << r.what;
        EXPECT_FALSE(TextFiles::isUtf8(r.bytes)) << r.what;
    }
}

TEST(TextFiles, DecodingKeepsEveryCharacterAndFindsTheLineEnds)
{
    using enum TextEncoding;
    using enum LineEnds;
    struct Row {
        const char* what;
        QByteArray bytes;
        QString text;
        TextEncoding encoding;
        LineEnds lineEnds;
    };
    const QString wide = QStringLiteral("中😀한");
    const Row rows[] = {
        {"UTF-16 after its mark", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"中😀한\n"), 10),
         wide + "\n", Utf16LittleEndian, Lf},
        {"UTF-16, odd last byte", QByteArray("\xFF\xFE\x41\x00\x42", 5), "A", Utf16LittleEndian, CrLf},
        {"UTF-8 after its mark", "\xEF\xBB\xBF" + utf8(u"中😀한\r\n"), wide + "\r\n", Utf8, CrLf},
        {"UTF-8 without a mark", utf8(u"中😀한\n\n末"), wide + "\n\n末", Utf8, Lf},
        {"GBK", gbk(u"中文\r\n"), "中文\r\n", CodePage936, CrLf},
        {"lone CR", "a\rb\r", "a\rb\r", CodePage936, CrLf},
        {"mixed", "a\r\nb\nc", "a\r\nb\nc", CodePage936, CrLf},
        {"no line end", "abc", "abc", CodePage936, CrLf},
        {"FF alone is no mark", "\xFF\x41\x42", Cp936::decode("\xFF\x41\x42"), CodePage936, CrLf},
    };
    for (const Row& r : rows) {
        const DecodedTextFile file = TextFiles::decode(r.bytes);
        EXPECT_EQ(file.text, r.text) << r.what;
        EXPECT_EQ(file.format.encoding, r.encoding) << r.what;
        EXPECT_EQ(file.format.lineEnds, r.lineEnds) << r.what;
    }
}

// Decoded in pieces so that a load can show its progress, a file gives the text a whole decoding
// gives, whatever stands where one piece ends and the next begins: a lead byte alone before a line
// end, a character split over the piece size, a byte-order mark that begins a line, an odd last
// byte.
TEST(TextFiles, DecodingInPiecesGivesTheWholeText)
{
    constexpr qsizetype Piece = 1 << 20;
    // Lines that put a line end near every place a piece may end.
    const auto lines = [](const QByteArray& line, const QByteArray& last) {
        QByteArray bytes;
        while (bytes.size() < 3 * Piece)
            bytes += line;
        return bytes + last;
    };
    const QByteArray gbkLine = gbk(u"中文墨舟") + "\x81\n" + gbk(u"ab后") + "\r\n";
    // Every line after the first begins with a byte-order mark.
    const QByteArray utf8Line = "\xEF\xBB\xBF" + utf8(u"中文😀墨舟\r\n");
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    while (utf16.size() < 3 * Piece)
        utf16 += QByteArray(reinterpret_cast<const char*>(u"中😀\n"), 8);
    utf16 += 'x';
    const QByteArray rows[] = {lines(gbkLine, "\x81"),
                               "a\n" + lines(utf8Line, utf8(u"末")),
                               lines(utf8Line, {}),
                               "\xEF\xBB\xBF" + lines(utf8Line, {}),
                               utf16,
                               QByteArray(3 * Piece + 1, 'a')};
    for (const QByteArray& bytes : rows) {
        std::vector<double> shares;
        const DecodedTextFile pieces = TextFiles::decode(bytes, [&shares](double share) { shares.push_back(share); });
        const DecodedTextFile whole = TextFiles::decode(bytes);
        EXPECT_EQ(pieces.text, whole.text) << bytes.left(8).toHex().toStdString();
        EXPECT_EQ(pieces.format.encoding, whole.format.encoding);
        EXPECT_EQ(pieces.format.lineEnds, whole.format.lineEnds);
        EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
        EXPECT_EQ(shares.back(), 1.0);
    }
}

TEST(TextFiles, LineEndsAreWrittenBackAsTheFileHadThem)
{
    const struct {
        QByteArray bytes;
        LineEnds ends;
        QByteArray written;
    } rows[] = {
        {"a\r\nb\r\n\r\n", LineEnds::Lf, "a\nb\n\n"},
        {"a\r\nb\r\n", LineEnds::CrLf, "a\r\nb\r\n"},
        // Only a CR before an LF is a CR LF break.
        {"\ra\rb\n\r", LineEnds::Lf, "\ra\rb\n\r"},
        {"no break", LineEnds::Lf, "no break"},
        {"", LineEnds::Lf, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TextFiles::withLineEnds(r.bytes, r.ends), r.written) << r.bytes.toStdString();
}

} // namespace
