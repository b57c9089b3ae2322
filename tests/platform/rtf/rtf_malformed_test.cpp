// Damaged and hostile RTF loads what it can, without crashing, hanging or growing without bound.
#include "support/rtf_test_util.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>

using namespace RtfTest;

namespace {

// One row of LoadsWhatItCan. It holds the input bytes and the plain text expected both from
// reading them and from reading what was written after that.
struct MalformedCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

QByteArray repeated(const char* piece, int count) { return QByteArray(piece).repeated(count); }

// The same reflected CRC-32 that PNG chunks use. It re-signs IHDR after its size has been patched.
quint32 crc32(QByteArrayView data)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A well-formed PNG header that claims a 40000 x 40000 image.
QByteArray hugePngHeader()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // IHDR width and height follow the signature (8), length (4) and type (4).
    const char huge[8] = {0, 0, char(0x9C), 0x40, 0, 0, char(0x9C), 0x40}; // 40000 x 40000
    // Bytes 16 to 23 hold IHDR's width and height.
    png.replace(16, 8, QByteArray(huge, 8));
    // The CRC covers IHDR's four type bytes and its 13 data bytes, 17 bytes from offset 12. It
    // sits right after them at 29 = 12 + 17, so the patched header still checks as well formed.
    const quint32 crc = crc32(QByteArrayView(png).sliced(12, 17));
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.replace(29, 4, QByteArray(crcBytes, 4));
    return png;
}

// Builds 20000 entries, \f0 to \f19999, each with charset 136, so the later \f1 picks its charset
// out of a very large table.
QByteArray manyFonts()
{
    QByteArray table = "{\\fonttbl";
    for (int i = 0; i < 20000; ++i)
        table += "{\\f" + QByteArray::number(i) + "\\fcharset136 F;}";
    return table + "}";
}

std::vector<MalformedCase> cases()
{
    return {
        {"DeepNestingSkipped", "{\\rtf1 a" + repeated("{", 200000) + "hidden" + repeated("}", 200000) + "b}", "ab"},
        {"DeepNestingUnclosed", "{\\rtf1 a" + repeated("{\\b ", 100000) + "x", "a"},
        {"ExtraClosingBraces", "{\\rtf1 a}}}}b", "a"},
        {"ClosingBraceFirst", "}}{\\rtf1 a}", "a"},
        {"TruncatedInGroup", "{\\rtf1 {\\b a", "a"},
        {"TruncatedAfterBackslash", "{\\rtf1 a\\", "a"},
        {"TruncatedHex", "{\\rtf1 a\\'", "a"},
        {"TruncatedHexDigit", "{\\rtf1 a\\'4", "a"},
        {"HexWithoutDigits", "{\\rtf1 a\\'zz}", "azz"},
        {"TruncatedUnicode", "{\\rtf1 a\\u", "a"},
        {"TruncatedNegativeUnicode", "{\\rtf1 a\\u-", "a-"},
        {"HugeBinaryLength", "{\\rtf1 a\\bin2147483647 xyz}", "a"},
        {"HugerThanIntBinaryLength", "{\\rtf1 a\\bin99999999999999999999999 xyz}", "a"},
        {"NegativeBinaryLength", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"BinaryPictureTruncated", "{\\rtf1 a{\\pict\\pngblip\\bin500 abc", "a\uFFFC"},
        {"HugeDigitRuns", "{\\rtf1 \\fs" + repeated("9", 100000) + " a\\li-" + repeated("9", 1000) + " b}", "ab"},
        {"HugeUnicodeSkip", "{\\rtf1 \\uc2147483647\\u20013 abc}d}", "中"},
        {"HugePictureRefused", "{\\rtf1 {\\pict\\pngblip " + hugePngHeader().toHex() + "}x}", "\uFFFCx"},
        {"OddHexInPicture", "{\\rtf1 {\\pict\\pngblip 89504}x}", "\uFFFCx"},
        {"PictureInsidePicture", "{\\rtf1 {\\pict\\pngblip {\\pict\\pngblip 00}}x}", "\uFFFCx"},
        {"ManyFonts", "{\\rtf1" + manyFonts() + "\\f1 \\'a4\\'a4}", "中"},
        {"ManyColours", "{\\rtf1{\\colortbl" + repeated(";", 200000) + "}\\cf199999 a}", "a"},
        {"FontIndexesOutOfRange", "{\\rtf1\\deff-5\\f-2147483648\\f2147483647\\cf-7\\highlight99999 a}", "a"},
        {"FontNameUnterminated", "{\\rtf1{\\fonttbl{\\f0\\fcharset134 " + repeated("\\'d6\\'d0", 10000) + "}}a}", "a"},
        {"TextOutsideAnyGroup", "no group \\par at all", "no group \nat all"},
        {"NulBytes", QByteArray("{\\rtf1 a\0b}", 11), "ab"},
        {"LoneIgnorableMarks", "{\\rtf1 \\*a\\*{\\*}b\\*}", "ab"},
        {"ResultOutsideObject", "{\\rtf1 {\\result r}}", "r"},
        {"BulletPropertiesOutsideBody", "{\\rtf1 {\\fonttbl{\\*\\pn x}}a}", "a"},
    };
}

TEST(RtfMalformed, LoadsWhatItCan)
{
    for (const MalformedCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto document = read(c.rtf);
        EXPECT_EQ(text(*document), c.text);
        // Whatever was read can be written and read again.
        EXPECT_EQ(text(*read(Rtf::write(document.get()))), c.text);
    }
}

TEST(RtfMalformed, HugeNumbersAreClamped)
{
    // Each value is far past what the format can hold. The reader must keep it inside a range
    // instead of overflowing or flipping its sign.
    const auto document = read("{\\rtf1 \\fs99999999999\\up2147483647\\li-2147483648\\ri99999999999 a}");
    const QTextCharFormat format = formatAt(*document, 0);
    EXPECT_GT(format.fontPointSize(), 0);
    EXPECT_LE(format.fontPointSize(), 1638);
    EXPECT_GT(TextFormat::charOffset(format), 0);
    EXPECT_LE(TextFormat::charOffset(format), 32760);
    const QTextBlockFormat block = document->begin().blockFormat();
    // -2147483648 and 99999999999 both land on the same bound, 31680 in magnitude.
    EXPECT_EQ(TextFormat::leftIndent(block), -31680);
    EXPECT_EQ(TextFormat::rightIndent(block), 31680);
}

// A font name takes no character that would not read back as part of it once written.
TEST(RtfMalformed, FontNamesReadBackAsTheyWereRead)
{
    for (const char* name : {"A\tB", "A\\tab B", "A\\u8232?B", "A\\u59?B", "A\\'01B", "A\\'09B"}) {
        SCOPED_TRACE(name);
        const QByteArray rtf = QByteArray("{\\rtf1{\\fonttbl{\\f0 ") + name + ";}}\\f0 x}";
        EXPECT_EQ(family(formatAt(*read(rtf), 0)), QStringLiteral("AB"));
        EXPECT_EQ(fixpointFault(rtf), QString());
    }
}

// Every input the fuzzer found a fault with, as its minimiser left it: read, written and read
// again, each gives the same document and the same bytes.
TEST(RtfMalformed, FuzzFindings)
{
    const QDir folder(QStringLiteral(MOZHOU_FIXTURES "/rtf/fuzz"));
    const QStringList names = folder.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // An empty folder fails here instead of passing with no input checked.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fixpointFault(fixture(QStringLiteral("fuzz/") + name)), QString());
    }
}

} // namespace
