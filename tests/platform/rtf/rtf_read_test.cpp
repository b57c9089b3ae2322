// Reading RTF as word processors write it: code pages, Unicode, destinations, paragraphs, pictures.
#include "support/rtf_test_util.h"
#include "support/threadtime.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace RtfTest;

namespace {

// name labels the instantiated test, rtf is the input, and text is the whole plain text expected
// from it.
struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* text;
};

class RtfText : public testing::TestWithParam<TextCase> {};

// Each row is read into a fresh document and compared as one whole string.
TEST_P(RtfText, Reads) { EXPECT_EQ(text(*read(GetParam().rtf)), QString::fromUtf16(GetParam().text)); }

// \'xx bytes are decoded with the charset of the current font. Where the font gives charset 0,
// they use \ansicpg instead.
const TextCase codePageCases[] = {
    {"Charset134IsGbk", R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset134 S;}}\f0 \'d6\'d0\'ce\'c4})", u"中文"},
    {"Charset136IsBig5", R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset136 M;}}\f0 \'a4\'a4\'a4\'e5})", u"中文"},
    {"Big5TrailByteAsLiteral", R"({\rtf1{\fonttbl{\f0\fcharset136 M;}}\f0 \'c1c\'b7s})", u"繁新"},
    {"GbkTrailByteAsLiteral", R"({\rtf1{\fonttbl{\f0\fcharset134 S;}}\f0 \'b0A})", u"癆"},
    {"Charset0UsesDocumentCodePage", R"({\rtf1\ansi\ansicpg950{\fonttbl{\f0\fcharset0 A;}}\f0 \'a4\'a4})", u"中"},
    {"DocumentCodePageDefaultsTo936", R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 A;}}\f0 \'d6\'d0})", u"中"},
    {"NoFontTable", R"({\rtf1\ansi \'d6\'d0})", u"中"},
    {"WesternCodePage", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", u"café €"},
    {"FontSwitchesCodePage", R"({\rtf1{\fonttbl{\f0\fcharset134 S;}{\f1\fcharset136 M;}}\f0\'d6\'d0\f1\'a4\'a4})",
     u"中中"},
    {"DefaultFontGivesCharset", R"({\rtf1\deff1{\fonttbl{\f0\fcharset134 S;}{\f1\fcharset136 M;}}\'a4\'a4})", u"中"},
    {"GroupEndRestoresFont", R"({\rtf1{\fonttbl{\f0\fcharset134 S;}{\f1\fcharset136 M;}}\f0{\f1\'a4\'a4}\'d6\'d0})",
     u"中中"},
    // A lead byte without its trail byte stays one character of its own.
    {"LoneLeadByteAtEnd", R"({\rtf1\ansicpg936 a\'d6})", u"a\uF7D6"},
    {"LeadByteBeforeControlWord", R"({\rtf1\ansicpg936 \'d6\b\'d0})", u"\uF7D6\uF7D0"},
};
// The row's name becomes the test's name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(CodePages, RtfText, testing::ValuesIn(codePageCases),
                         [](const auto& info) { return std::string(info.param.name); });

const TextCase unicodeCases[] = {
    {"DefaultSkipsOne", R"({\rtf1 \u20013?\u25991?})", u"中文"},
    {"SkipsHexPairs", R"({\rtf1\uc2 \u20013\'d6\'d0x})", u"中x"},
    {"SkipZero", R"({\rtf1\uc0\u20013 x})", u"中x"},
    {"NegativeIsUpperHalf", R"({\rtf1 \u-3?})", u"\uFFFD"},
    {"SkipEndsAtGroup", R"({\rtf1\uc3{\u20013}ab})", u"中ab"},
    {"SkipCountsControlWords", R"({\rtf1\uc2\u20013\tab\'3fx})", u"中x"},
    {"SkipIsPerGroup", R"({\rtf1{\uc2 \u20013\'d6\'d0}\u25991?})", u"中文"},
    {"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
    {"LineEndsAreNotText", R"({\rtf1 a\u13?\u10?b})", u"ab"},
    {"AnObjectMarkWithoutAPictureIsText", R"({\rtf1 a\u-4?b})", u"a\uFFFCb"},
};
INSTANTIATE_TEST_SUITE_P(Unicode, RtfText, testing::ValuesIn(unicodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

const TextCase structureCases[] = {
    {"EscapedCharacters", R"({\rtf1 \\ \{ \} a\~b\_c\-d})", u"\\ { } a\u00A0b\u2011cd"},
    {"TabAndLine", R"({\rtf1 a\tab b\line c})", u"a\tb\u2028c"},
    {"NamedCharacters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", u"—–•‘’“”"},
    {"UnknownWordsSkipped", R"({\rtf1 \foo123 a\bar-5 b\baz c})", u"abc"},
    {"IgnorableDestinationsSkipped", R"({\rtf1 a{\*\unknown hidden{\nested too}}b})", u"ab"},
    {"KnownDestinationsSkipped", R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header h}a})", u"a"},
    {"FieldShowsResult", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link"},
    {"ObjectShowsResult", R"({\rtf1 a{\object\objemb{\*\objclass Paint}{\objdata 0102}{\result r}}b})", u"arb"},
    {"ObjectWithoutResultSkipped", R"({\rtf1 a{\object\objemb{\objdata 0102}hidden}b})", u"ab"},
    {"ParagraphsSplit", R"({\rtf1 a\par b\par c})", u"a\nb\nc"},
    {"TrailingParAddsNoParagraph", "{\\rtf1 a\\par\r\n}", u"a"},
    {"TrailingParsKeepEmptyParagraphs", R"({\rtf1 a\par\par\pard\par})", u"a\n\n"},
    {"BackslashNewlineIsPar", "{\\rtf1 a\\\nb}", u"a\nb"},
    {"LineEndsInSourceIgnored", "{\\rtf1 a\r\nb\nc}", u"abc"},
    {"BinarySkippedOutsidePictures", R"({\rtf1 a\bin3 {}\b}b})", u"ab"},
    {"TableCells", R"({\rtf1 a\cell b\cell\row c})", u"a\tb\t\nc"},
    {"BulletTextNotKept", R"({\rtf1{\pntext\f0\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}a\par{\listtext x}b})", u"a\nb"},
};
INSTANTIATE_TEST_SUITE_P(Structure, RtfText, testing::ValuesIn(structureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The separators and frame marks a \uN names are characters of the text, each a stand-in that
// names it; \line alone breaks the line.
TEST(RtfRead, SeparatorsAndFrameMarksAreCharactersOfTheText)
{
    const auto document = read(R"({\rtf1 a\u8232?b\u8233?c\u-560?\u-559?{\b d}\u8288?\line e})");
    const QChar standIn(TextFormat::StandIn);
    // Each of those becomes TextFormat::StandIn in the text; only \line gives a real U+2028.
    EXPECT_EQ(text(*document),
              QString("a") + standIn + "b" + standIn + "c" + standIn + standIn + "d" + standIn + QChar(0x2028) + "e");
    // Positions trace as: "a" at 0, StandIn characters at 1, 3, 5, 6 and 8, "d" at 7, and the
    // \line's U+2028 at 9.
    const std::pair<int, char16_t> standIns[] = {{1, 0x2028}, {3, 0x2029}, {5, 0xFDD0}, {6, 0xFDD1}, {8, 0}, {9, 0}};
    for (const auto& [position, character] : standIns) {
        SCOPED_TRACE(position);
        EXPECT_EQ(TextFormat::standsFor(formatAt(*document, position)), character);
    }
    EXPECT_TRUE(formatAt(*document, 7).fontWeight() == QFont::Bold);
}

TEST(RtfRead, CharacterFormats)
{
    // \fs counts half points, so \fs21 gives 10.5 and \fs32 gives 16. Entry 0 of the colour table
    // is empty, so \cf1 is red, and \highlight2 and \cb2 are blue.
    const auto document = read(R"({\rtf1\deff0{\fonttbl{\f0\fcharset134 \'cb\'ce\'cc\'e5;}{\f1 Arial;}})"
                               R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                               R"(\fs21 n{\f1\fs32 f}{\b b}{\i i}{\ul u\ulnone x}{\strike s}{\super p}{\sub d})"
                               R"({\up6 U}{\dn4 D}{\cf1 c}{\highlight2 h}{\cb2 k}{\b\i\plain P}})");
    const auto at = [&](const char* what) { return formatOf(*document, QString::fromUtf8(what)); };
    EXPECT_EQ(family(at("n")), QStringLiteral("宋体"));
    EXPECT_EQ(at("n").fontPointSize(), 10.5);
    EXPECT_EQ(family(at("f")), QStringLiteral("Arial"));
    EXPECT_EQ(at("f").fontPointSize(), 16);
    EXPECT_EQ(at("b").fontWeight(), QFont::Bold);
    EXPECT_TRUE(at("i").fontItalic());
    EXPECT_TRUE(at("u").fontUnderline());
    EXPECT_FALSE(at("x").fontUnderline());
    EXPECT_TRUE(at("s").fontStrikeOut());
    EXPECT_EQ(at("p").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(at("d").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(TextFormat::charOffset(at("U")), 60);
    EXPECT_EQ(TextFormat::charOffset(at("D")), -40);
    EXPECT_EQ(foreground(at("c")), QColor(255, 0, 0));
    EXPECT_EQ(background(at("h")), QColor(0, 0, 255));
    EXPECT_EQ(background(at("k")), QColor(0, 0, 255));
    // \plain drops bold, italic and the document-level \fs21, which leaves 12 points.
    EXPECT_EQ(at("P").fontWeight(), QFont::Normal);
    EXPECT_FALSE(at("P").fontItalic());
    EXPECT_EQ(at("P").fontPointSize(), 12);
    // Text with no \cf has no foreground set at all, rather than black.
    EXPECT_FALSE(foreground(at("n")).isValid());
}

TEST(RtfRead, DoubleByteRunsTakeAssociatedFormats)
{
    // In the first group, \ltrch\loch selects the plain \f0\fs24 for "a". The associated \afs40
    // and \ab leave it at 12 points and normal weight.
    const auto document = read(R"({\rtf1{\fonttbl{\f0 Latin;}{\f1\fcharset134 CJK;}})"
                               R"({\rtlch\af0\afs40\ab \ltrch\loch\f0\fs24 a}{\dbch\af1\afs32\ab \u20013?}})");
    const QTextCharFormat latin = formatOf(*document, QStringLiteral("a"));
    EXPECT_EQ(family(latin), QStringLiteral("Latin"));
    EXPECT_EQ(latin.fontPointSize(), 12);
    EXPECT_EQ(latin.fontWeight(), QFont::Normal);
    // In a \dbch run the associated properties apply: \af1 picks CJK, \afs32 gives 16 points, and
    // \ab gives bold.
    const QTextCharFormat cjk = formatOf(*document, QStringLiteral("中"));
    EXPECT_EQ(family(cjk), QStringLiteral("CJK"));
    EXPECT_EQ(cjk.fontPointSize(), 16);
    EXPECT_EQ(cjk.fontWeight(), QFont::Bold);
}

TEST(RtfRead, ParagraphFormats)
{
    // \qc after a \par with no \pard carries on into later paragraphs. \pard resets alignment and
    // indents, so "l" is left-aligned with no indent.
    const auto document = read(R"({\rtf1\pard\qr r\par\qc c\par\pard\qj\li720\ri-360\fi-240 j\par\pard l})");
    EXPECT_EQ(blockOf(*document, "r").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(blockOf(*document, "c").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlockFormat j = blockOf(*document, "j").blockFormat();
    EXPECT_EQ(j.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Indents keep their twips values, negative ones included.
    EXPECT_EQ(TextFormat::leftIndent(j), 720);
    EXPECT_EQ(TextFormat::rightIndent(j), -360);
    EXPECT_EQ(TextFormat::firstLineIndent(j), -240);
    const QTextBlockFormat l = blockOf(*document, "l").blockFormat();
    EXPECT_EQ(l.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(TextFormat::leftIndent(l), 0);
}

TEST(RtfRead, BulletParagraphsFormOneList)
{
    // "a" and "b" share a list because no \pard comes between them. The \pard before "y" ends that
    // list, and \ls1 opens a new one for "c" and "d".
    const auto document = read(R"({\rtf1 x\par\pard{\*\pn\pnlvlblt{\pntxtb\'b7}}a\par b\par\pard y\par\ls1 c\par d})");
    EXPECT_EQ(text(*document), QStringLiteral("x\na\nb\ny\nc\nd"));
    EXPECT_EQ(blockOf(*document, "x").textList(), nullptr);
    QTextList* first = blockOf(*document, "a").textList();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockOf(*document, "b").textList(), first);
    EXPECT_EQ(blockOf(*document, "y").textList(), nullptr);
    QTextList* second = blockOf(*document, "c").textList();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(blockOf(*document, "d").textList(), second);
}

// Each item repeats the \pard, \pntext and \pn groups, so every paragraph restates its bullet.
QByteArray bulletList(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < items; ++i)
        rtf += "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item " + QByteArray::number(i)
            + "\\par\r\n";
    return rtf + "}";
}

TEST(RtfRead, LongBulletListsLoadInTimeLinearWithTheirLength)
{
    const QByteArray small = bulletList(5000), large = bulletList(40000);
    const auto document = read(small);
    // 5000 items give 5000 blocks, because the final \par adds no paragraph.
    EXPECT_EQ(document->blockCount(), 5000);
    EXPECT_NE(document->lastBlock().textList(), nullptr);
    EXPECT_EQ(document->lastBlock().text(), QStringLiteral("item 4999"));
    // Eight times the items within three times eight times the time (caches and allocation grow
    // with the document); a cost per item that grows with the list takes sixty-four times.
    const qint64 smallTime = fastestRun([&] { read(small); }), largeTime = fastestRun([&] { read(large); });
    EXPECT_LT(largeTime, 24 * smallTime) << "5,000 items: " << smallTime << " ns, 40,000: " << largeTime << " ns";
}

// Returns raw PNG bytes, not hex. Callers hex-encode them with toHex or embed them after \bin.
QByteArray pngHex(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Fills *format with the image format at position and returns the image stored under that format's
// name. It gives a null image when nothing is stored there.
QImage pictureAt(const QTextDocument& document, int position, QTextImageFormat* format)
{
    *format = formatAt(document, position).toImageFormat();
    return qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(format->name())));
}

TEST(RtfRead, PngPictureWithGoalSize)
{
    const auto document
        = read("{\\rtf1 a{\\pict\\pngblip\\picw5\\pich3\\picwgoal300\\pichgoal150 " + pngHex({5, 3}).toHex() + "}b}");
    EXPECT_EQ(text(*document), QStringLiteral("a\uFFFCb"));
    QTextImageFormat format;
    const QImage image = pictureAt(*document, 1, &format);
    EXPECT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(format.width(), 20);
    EXPECT_EQ(format.height(), 10);
}

TEST(RtfRead, BinaryPictureScaledWithoutGoal)
{
    const QByteArray png = pngHex({4, 2});
    const auto document
        = read("{\\rtf1 {\\pict\\picscalex200\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}}");
    QTextImageFormat format;
    EXPECT_EQ(pictureAt(*document, 0, &format).size(), QSize(4, 2));
    EXPECT_EQ(format.width(), 4); // the scale applies to a goal size only
    EXPECT_EQ(format.height(), 2);
}

TEST(RtfRead, JpegPicture)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // This is an ASSERT because a Qt build without a JPEG writer would leave the data empty.
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    const auto document = read("{\\rtf1 {\\pict\\jpegblip " + jpeg.toHex() + "}}");
    QTextImageFormat format;
    EXPECT_EQ(pictureAt(*document, 0, &format).size(), QSize(8, 8));
}

TEST(RtfRead, OtherPictureKindsKeepTheirPlace)
{
    // 150/15 = 10 and 300/15 = 20 give the metafile's placeholder its size; the \emfblip picture
    // gives no size.
    const auto document = read(R"({\rtf1 a{\pict\wmetafile8\picwgoal150\pichgoal300 0100090000}b{\pict\emfblip 01}c})");
    EXPECT_EQ(text(*document), QStringLiteral("a\uFFFCb\uFFFCc"));
    const QTextImageFormat format = formatAt(*document, 1).toImageFormat();
    EXPECT_TRUE(format.isValid());
    // No image resource is stored for it, so the name is empty.
    EXPECT_TRUE(format.name().isEmpty());
    EXPECT_EQ(format.width(), 10);
    EXPECT_EQ(format.height(), 20);
}

TEST(RtfRead, ShapePictureShownAndItsAlternativeSkipped)
{
    // \shppict holds the picture to show and \nonshppict holds an alternative for it, so only one
    // placeholder must come from the pair.
    const auto document = read("{\\rtf1 {\\*\\shppict{\\pict\\pngblip " + pngHex({2, 2}).toHex()
                               + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}x}");
    EXPECT_EQ(text(*document), QStringLiteral("\uFFFCx"));
    QTextImageFormat format;
    EXPECT_EQ(pictureAt(*document, 0, &format).size(), QSize(2, 2));
}

TEST(RtfRead, ReplacesTheDocumentAndKeepsUndoSetting)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("old text"));
    document.setUndoRedoEnabled(true);
    // Rtf::read replaces all of the old content. The undo history is cleared, while the undo
    // setting is kept.
    Rtf::read(R"({\rtf1 new})", &document);
    EXPECT_EQ(text(document), QStringLiteral("new"));
    EXPECT_TRUE(document.isUndoRedoEnabled());
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(RtfRead, IsRtf)
{
    // Only the exact prefix "{\rtf" at the first byte counts. A leading space, a shorter prefix or
    // empty input fails.
    EXPECT_TRUE(Rtf::isRtf("{\\rtf1 x}"));
    EXPECT_TRUE(Rtf::isRtf("{\\rtf"));
    EXPECT_FALSE(Rtf::isRtf(" {\\rtf1}"));
    EXPECT_FALSE(Rtf::isRtf("{\\rt"));
    EXPECT_FALSE(Rtf::isRtf(""));
}

} // namespace
