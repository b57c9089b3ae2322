// What the writer writes, the reader reads back with every format it carries.
#include "support/rtf_test_util.h"

#include <QPainter>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace RtfTest;

namespace {

// One document to round-trip. Its name becomes the test's suffix through the name generator given
// to INSTANTIATE_TEST_SUITE_P, so every name must be unique and made only of letters, digits and
// underscores.
struct RoundTripCase {
    const char* name;
    // Fills an empty document.
    std::function<void(QTextCursor&)> build;
};

// Puts the styled run between two plain runs of mixed Chinese and Latin text, so a format that
// starts early or runs past its end shows up as a difference in the neighbouring text.
void insertFormatted(QTextCursor& cursor, const std::function<void(QTextCharFormat&)>& change)
{
    cursor.insertText(QStringLiteral("前 before "));
    QTextCharFormat format;
    change(format);
    cursor.insertText(QStringLiteral("格式 styled"), format);
    // The explicit empty format is needed because insertText without one takes the cursor's
    // current format, which after the styled insert is still the styled one.
    cursor.insertText(QStringLiteral(" after 后"), QTextCharFormat());
}

// Turns a character-format edit into a case builder. The lambda captures a copy of change, so it
// outlives the temporary passed in when cases is initialised.
auto charCase(const std::function<void(QTextCharFormat&)>& change)
{
    return [change](QTextCursor& cursor) { insertFormatted(cursor, change); };
}

// Builds three paragraphs where only the second gets the changed block format. The first
// insertBlock gives the new block that format and the second resets to a default, so a format that
// leaks onto the first or third paragraph would show.
auto blockCase(const std::function<void(QTextBlockFormat&)>& change)
{
    return [change](QTextCursor& cursor) {
        cursor.insertText(QStringLiteral("第一段 first"));
        QTextBlockFormat format;
        change(format);
        cursor.insertBlock(format);
        cursor.insertText(QStringLiteral("第二段 second"));
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("third"));
    };
}

// The image is one colour except its bottom-right pixel, so it does not look the same when flipped
// or mirrored.
QImage testImage()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 255));
    image.setPixel(5, 3, qRgb(255, 0, 0));
    return image;
}

void insertPicture(QTextCursor& cursor, double width, double height)
{
    // The image is registered as a document resource under the same name the image format points
    // to.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), testImage());
    QTextImageFormat image;
    image.setName(QStringLiteral("pic"));
    // A width or height of zero or less is left unset, so the picture takes that dimension from
    // the image itself.
    if (width > 0)
        image.setWidth(width);
    if (height > 0)
        image.setHeight(height);
    cursor.insertText(QStringLiteral("图 "));
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral(" 后"));
}

// Each builder starts from an empty document and only adds content. The test then compares the
// description of that document with the description of the copy read back.
const RoundTripCase cases[] = {
    {"PlainChinese", [](QTextCursor& c) { c.insertText(QStringLiteral("中文 text 漢字 ①")); }},
    {"FontFamily",
     charCase([](QTextCharFormat& f) { f.setFontFamilies(QStringList{QStringLiteral("Liberation Sans")}); })},
    {"ChineseFontFamily", charCase([](QTextCharFormat& f) { f.setFontFamilies(QStringList{QStringLiteral("宋体")}); })},
    {"HalfPointSize", charCase([](QTextCharFormat& f) { f.setFontPointSize(10.5); })},
    {"LargeSize", charCase([](QTextCharFormat& f) { f.setFontPointSize(36); })},
    {"Bold", charCase([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); })},
    {"Italic", charCase([](QTextCharFormat& f) { f.setFontItalic(true); })},
    {"Underline", charCase([](QTextCharFormat& f) { f.setFontUnderline(true); })},
    {"Strike", charCase([](QTextCharFormat& f) { f.setFontStrikeOut(true); })},
    {"Colour", charCase([](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 30)); })},
    {"Background", charCase([](QTextCharFormat& f) { f.setBackground(QColor(255, 255, 0)); })},
    {"Superscript", charCase([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); })},
    {"Subscript", charCase([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); })},
    {"RaisedOffset", charCase([](QTextCharFormat& f) { TextFormat::setCharOffset(f, 60, 12); })},
    {"LoweredOffset", charCase([](QTextCharFormat& f) { TextFormat::setCharOffset(f, -40, 12); })},
    {"Everything", charCase([](QTextCharFormat& f) {
         f.setFontFamilies(QStringList{QStringLiteral("楷体")});
         f.setFontPointSize(15);
         f.setFontWeight(QFont::Bold);
         f.setFontItalic(true);
         f.setFontUnderline(true);
         f.setFontStrikeOut(true);
         f.setForeground(QColor(0, 0, 255));
         f.setBackground(QColor(0, 255, 0));
         // The offsets in these cases (60, −40, 30) are all whole multiples of 10 twips, which is
         // one half-point, so they read back without rounding. Compare the 31 in the last test.
         TextFormat::setCharOffset(f, 30, 15);
     })},
    {"AlignRight", blockCase([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); })},
    {"AlignCentre", blockCase([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); })},
    {"AlignJustify", blockCase([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); })},
    {"Indents", blockCase([](QTextBlockFormat& f) {
         // 1440 twips is one inch. The negative first-line indent makes the first line hang 360
         // twips to the left of the block's left indent.
         TextFormat::setLeftIndent(f, 1440);
         TextFormat::setRightIndent(f, 567);
         TextFormat::setFirstLineIndent(f, -360);
     })},
    {"Bullets",
     [](QTextCursor& c) {
         // insertList adds a new block as the first item, so "before" stays outside the list.
         // insertBlock() with no argument copies the current block format and so stays in the
         // list; insertBlock(QTextBlockFormat()) leaves it.
         c.insertText(QStringLiteral("before"));
         QTextListFormat list;
         list.setStyle(QTextListFormat::ListDisc);
         list.setIndent(1);
         c.insertList(list);
         c.insertText(QStringLiteral("第一 one"));
         c.insertBlock();
         c.insertText(QStringLiteral("第二 two"));
         c.insertBlock(QTextBlockFormat());
         c.insertText(QStringLiteral("after"));
     }},
    {"PictureWithSize", [](QTextCursor& c) { insertPicture(c, 48, 32); }},
    {"PictureAtImageSize", [](QTextCursor& c) { insertPicture(c, 0, 0); }},
    {"PictureWithoutImage",
     [](QTextCursor& c) {
         // The image format has a size but no name and no resource, so the writer meets a picture
         // with no image behind it. Its description must still read back equal.
         QTextImageFormat missing;
         missing.setWidth(30);
         missing.setHeight(20);
         c.insertText(QStringLiteral("a"));
         c.insertImage(missing);
         c.insertText(QStringLiteral("b"));
     }},
    {"TabsAndLineBreaks",
     [](QTextCursor& c) { c.insertText(QStringLiteral("a\tb") + QChar(QChar::LineSeparator) + QStringLiteral("c")); }},
    {"CharactersTheDocumentTakesForMarks",
     [](QTextCursor& c) {
         QTextCharFormat bold;
         bold.setFontWeight(QFont::Bold);
         c.insertText(QStringLiteral("a"));
         // U+2028 and U+2029 are Qt's line and paragraph separators, and U+FDD0 and U+FDD1 mark
         // frame boundaries inside a QTextDocument. Text that held them is kept as
         // TextFormat::StandIn characters whose format records the real character under
         // TextFormat::StandsFor.
         for (const char16_t stoodFor : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
             QTextCharFormat standIn = bold;
             standIn.setProperty(TextFormat::StandsFor, int(stoodFor));
             // Each iteration adds a separate run of two characters whose formats differ from the
             // neighbouring runs only in StandsFor. A writer that merged runs by their visible
             // format alone would lose which character each run stood for.
             c.insertText(QString(2, QChar(TextFormat::StandIn)), standIn);
         }
         // The stand-in character with no mark is itself; a line break stays one.
         c.insertText(QString(QChar(TextFormat::StandIn)) + QChar(QChar::LineSeparator) + QChar(0xFFFC)
                          + QStringLiteral("b"),
                      QTextCharFormat());
     }},
    {"RtfSpecialCharacters", [](QTextCursor& c) { c.insertText(QStringLiteral("\\par {b} \\'41 ;")); }},
    {"CharactersOutsideCodePage", [](QTextCursor& c) { c.insertText(QStringLiteral("한글 é € ü 😀 ǅ")); }},
    {"LoneLeadBytesBeforeTrailBytes",
     [](QTextCursor& c) {
         c.insertText(QString(QChar(0xF7B0)) + QStringLiteral("A") + QChar(0xF7FE) + QStringLiteral("@"));
     }},
    {"EmptyParagraphs",
     [](QTextCursor& c) {
         // Leaves one empty paragraph between a and b, and an empty last paragraph after b.
         c.insertText(QStringLiteral("a"));
         c.insertBlock();
         c.insertBlock();
         c.insertText(QStringLiteral("b"));
         c.insertBlock();
     }},
    {"EmptyDocument", [](QTextCursor&) {}},
    {"EmptyParagraphKeepsItsSize",
     [](QTextCursor& c) {
         QTextCharFormat big;
         big.setFontPointSize(20);
         c.insertText(QStringLiteral("a"));
         // The empty middle paragraph gets the 20-point format as its block character format. It
         // has no characters of its own to carry the size, so that size must survive the round
         // trip through this format alone.
         c.insertBlock(QTextBlockFormat(), big);
         c.insertBlock(QTextBlockFormat(), QTextCharFormat());
         c.insertText(QStringLiteral("b"));
     }},
};

// A parameterised fixture: each RoundTripCase becomes one ReadsBackWhatWasWritten test.
class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadsBackWhatWasWritten)
{
    QTextDocument original;
    QTextCursor cursor(&original);
    GetParam().build(cursor);

    const QByteArray rtf = Rtf::write(&original);
    ASSERT_TRUE(Rtf::isRtf(rtf));
    const auto copy = read(rtf);
    // The RTF bytes are streamed into the failure message, so a mismatch shows what was written.
    EXPECT_EQ(describe(*copy), describe(original)) << rtf.toStdString();
    // Written again, the copy gives the same bytes: nothing drifts from save to save.
    EXPECT_EQ(Rtf::write(copy.get()), rtf);
}

// Names each instance after its case, for example Formats/RtfRoundTrip.Bold.
INSTANTIATE_TEST_SUITE_P(Formats, RtfRoundTrip, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWrite, WritesTextAsCodePage936WithUnicodeForTheRest)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("中a한"));
    const QByteArray rtf = Rtf::write(&document);
    // The header must declare code page 936 because the \' escapes that follow are bytes in that
    // code page.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936"));
    EXPECT_TRUE(rtf.contains("\\'d6\\'d0a\\u-10916?")) << rtf.toStdString();
}

// Text that came to carry a picture's format (as text pasted after a picture did) is text: the
// picture is written once, its text as text.
TEST(RtfWrite, APictureIsWrittenOncePerPicture)
{
    QTextDocument document;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("p"));
    QTextCursor cursor(&document);
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral("xyz中文"), image);
    cursor.insertImage(image);
    const QByteArray rtf = Rtf::write(&document);
    // Two {\pict groups are written, one per insertImage. The five characters between the pictures
    // are written as text even though every one of them carries the image format.
    EXPECT_EQ(rtf.count("{\\pict"), 2) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("xyz\\'d6\\'d0")) << rtf.toStdString();
    EXPECT_EQ(text(*read(rtf)), QStringLiteral("\uFFFCxyz中文\uFFFC"));
}

TEST(RtfWrite, EndsEveryParagraphWithPar)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("a\nb"));
    const QByteArray rtf = Rtf::write(&document);
    // setPlainText splits at \n into two paragraphs, and each one, the last included, ends in \par
    // followed by CR LF.
    EXPECT_EQ(rtf.count("\\par\r\n"), 2) << rtf.toStdString();
    EXPECT_EQ(text(*read(rtf)), QStringLiteral("a\nb"));
}

TEST(RtfWrite, OffsetsKeepTwipsInWholeHalfPoints)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    TextFormat::setCharOffset(format, 31, 10.5);
    cursor.insertText(QStringLiteral("x"), format);
    // RTF counts offsets in half-points: 31 twips is written as 3 (30 twips).
    EXPECT_EQ(TextFormat::charOffset(formatAt(*read(Rtf::write(&document)), 0)), 30);
}

} // namespace
