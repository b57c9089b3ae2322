// What the program cannot show is still saved: pictures it cannot decode keep their RTF as it
// came, and every character of the text reads back.
#include "support/rtf_test_util.h"

#include <gtest/gtest.h>

using namespace RtfTest;

namespace {

// Bitwise CRC-32 in its reflected form with the 0xEDB88320 polynomial, the checksum PNG chunks
// carry. Starting from all ones and inverting at the end are part of that standard.
quint32 crc32(QByteArrayView data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// PNG stores lengths, sizes and CRCs most significant byte first. For example, 8000 becomes the
// bytes 00 00 1F 40.
QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// The length field counts only the data, while the CRC covers the four type bytes and the data, as
// in a PNG chunk.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A well-formed PNG header claiming a size, with a token of image data.
QByteArray pngClaiming(int width, int height)
{
    // Width and height open IHDR, and five fixed bytes complete its thirteen-byte data.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // IDAT holds eight 'x' bytes, not compressed image data, so the picture can only be judged by
    // the size its header claims.
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", QByteArray(8, 'x'))
        + chunk("IEND", {});
}

// Cuts from the first occurrence of start up to the first '}' after it, so it fits only a group
// with no nested group. A start that is absent gives an empty array, which the test's ASSERT
// catches.
QByteArray fixtureGroup(const QByteArray& rtf, const char* start)
{
    const qsizetype from = rtf.indexOf(start);
    return from < 0 ? QByteArray() : rtf.mid(from, rtf.indexOf('}', from) + 1 - from);
}

TEST(RtfKeep, PicturesItCannotShowAreWrittenBackAsTheyCame)
{
    struct Row {
        const char* name;
        QByteArray group;
        double width, height; // the placeholder's size, document units
    };
    // Expected sizes are the goal sizes divided by 15: 300 x 150 gives 20 x 10, 1500 gives 100,
    // and 15 x 30 gives 1 x 2. \picscalex200 doubles the goal width only, so 150 gives 20 while a
    // height of 75 gives 5.
    const Row rows[] = {
        {"metafile from a word processor",
         fixtureGroup(fixture(QStringLiteral("wordpad-chinese.rtf")), "{\\pict\\wmetafile8"), 38, 38},
        {"enhanced metafile", "{\\pict\\emfblip\\picw100\\pich50\\picwgoal300\\pichgoal150 0100000058000000}", 20, 10},
        {"device-independent bitmap",
         "{\\pict\\dibitmap0\\picwgoal150\\pichgoal75\\picscalex200\r\n2800000002000000\r\n}", 20, 5},
        {"picture over the pixel budget",
         "{\\pict\\pngblip\\picwgoal1500\\pichgoal1500 " + pngClaiming(8000, 8000).toHex() + "}", 100, 100},
        {"with a nested group", "{\\pict{\\*\\blipuid 0123}\\wmetafile8\\picwgoal15\\pichgoal30 01}", 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_FALSE(r.group.isEmpty());
        // The letters on each side show that the placeholder lands at position 1. They also pin
        // where the group must reappear in the written output.
        const auto document = read("{\\rtf1\\ansi a" + r.group + "b}");
        EXPECT_EQ(text(*document), QStringLiteral("a\uFFFCb"));
        const QTextImageFormat picture = formatAt(*document, 1).toImageFormat();
        EXPECT_EQ(picture.width(), r.width);
        EXPECT_EQ(picture.height(), r.height);

        const QByteArray written = Rtf::write(document.get());
        // The group must reappear byte for byte between "a" and "b".
        EXPECT_TRUE(written.contains("a" + r.group + "b")) << written.toStdString();
        // A second round trip must give the same bytes, so the kept group neither grows nor
        // changes with each save.
        EXPECT_EQ(Rtf::write(read(written).get()), written);
    }
}

// A group that holds a picture may hold document content too: that is read once and written
// once, and only the picture is kept as it came.
TEST(RtfKeep, APictureGroupKeepsOnlyThePicture)
{
    struct Row {
        const char* name;
        QByteArray rtf;
        QString text; // after every round trip
    };
    const Row rows[] = {
        {"text before the picture", fixture(QStringLiteral("picture-group-text.rtf")),
         QStringLiteral("前8026 \uFFFC后")},
        {"row end before the picture", fixture(QStringLiteral("picture-group-row.rtf")), QStringLiteral("a\n\uFFFCb")},
        {"font table in the picture", fixture(QStringLiteral("picture-group-font-table.rtf")),
         QStringLiteral("\uFFFC眣")},
        {"code page in the picture", "{\\rtf1 {\\pict\\ansicpg950\\wmetafile8 0100}\\'b1\\'79}",
         QStringLiteral("\uFFFC悠")},
        {"colour table in the picture",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\pict{\\colortbl;\\red0\\green0\\blue255;}\\wmetafile8 "
         "01}\\cf1 x}",
         QStringLiteral("\uFFFCx")},
        {"unicode skip before the picture", "{\\rtf1 {\\uc0\\pict\\wmetafile8\\u1234\\picwgoal300\\pichgoal300 0100}}",
         QStringLiteral("\uFFFC")},
        {"groups too deep to read in the picture",
         "{\\rtf1 " + QByteArray("{").repeated(997) + "{\\pict\\wmetafile8 01{{\\fonttbl{\\f0\\fcharset136 M;}}}}"
             + QByteArray("}").repeated(997) + "\\'b1\\'79}",
         QStringLiteral("\uFFFC眣")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto first = read(r.rtf);
        EXPECT_EQ(text(*first), r.text);
        QByteArray written = Rtf::write(first.get());
        // Three more round trips, each compared with the one before, catch output that changes
        // only after the first save.
        for (int trip = 1; trip <= 3; ++trip) {
            SCOPED_TRACE(trip);
            const auto again = read(written);
            EXPECT_EQ(text(*again), r.text);
            EXPECT_EQ(describe(*again), describe(*first));
            const QByteArray rewritten = Rtf::write(again.get());
            EXPECT_EQ(rewritten.toStdString(), written.toStdString());
            written = rewritten;
        }
        // The position of U+FFFC in the expected text gives the character whose image format holds
        // the picture's RTF, as it came, under TextFormat::PictureSourceRtf.
        const QByteArray kept = formatAt(*first, int(r.text.indexOf(u'\uFFFC')))
                                    .toImageFormat()
                                    .property(TextFormat::PictureSourceRtf)
                                    .toByteArray();
        EXPECT_TRUE(kept.startsWith("{\\pict") || kept.startsWith("{\\uc0\\pict")) << kept.toStdString();
    }
}

TEST(RtfKeep, APictureCutOffByTheDataEndKeepsOnlyItsPlace)
{
    // Neither the picture group nor the document group is ever closed.
    const auto document = read("{\\rtf1 a{\\pict\\wmetafile8\\picwgoal15\\pichgoal15 0100");
    EXPECT_EQ(text(*document), QStringLiteral("a\uFFFC"));
    const QByteArray written = Rtf::write(document.get());
    // A picture cut off before its end keeps only its placeholder. None of its RTF is written
    // back, and the braces of the output still balance.
    EXPECT_FALSE(written.contains("wmetafile")) << written.toStdString();
    EXPECT_EQ(written.count('{'), written.count('}'));
}

TEST(RtfKeep, EveryCharacterOfTheTextReadsBack)
{
    QString all;
    // Line ends are left out because in plain text they break paragraphs rather than stay
    // characters.
    for (char16_t c = 1; c < 0x20; ++c)
        if (c != u'\n' && c != u'\r')
            all += QChar(c);
    // The tail mixes DEL, a character outside the BMP (a surrogate pair), a line separator,
    // private-use characters, a space and the three RTF special characters.
    all += QStringLiteral("\u007F中文\U0001F600한\u2028\uE000\uF781 {\\}");
    QTextDocument document;
    document.setPlainText(all);
    const QByteArray rtf = Rtf::write(&document);
    // BEL must go out as the hex escape \'07, not as a raw byte, which the reader drops as noise
    // (see the next test).
    EXPECT_TRUE(rtf.contains("\\'07")) << rtf.toStdString();
    EXPECT_EQ(text(*read(rtf)), all);
}

TEST(RtfKeep, ControlBytesWrittenAsTheyAreAreNotText)
{
    // Only line ends may stand in RTF as raw bytes; other control bytes are noise, not text.
    EXPECT_EQ(text(*read("{\\rtf1 a\x07\tb\x01}")), QStringLiteral("a\tb"));
    // Escaped \'0d and \'0a are dropped like raw line ends, while an escaped \'07 stays as text.
    EXPECT_EQ(text(*read("{\\rtf1 a\\'07b\\'0dc\\'0ad}")), QStringLiteral("a\u0007bcd"));
}

} // namespace
