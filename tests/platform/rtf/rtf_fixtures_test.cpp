// Files written by real word processors: LibreOffice Writer, RTF in the style WordPad writes, and
// 墨舟's own.
#include "support/rtf_test_util.h"

#include <gtest/gtest.h>

using namespace RtfTest;

namespace {

// Masks off the vertical bits so that a block's alignment compares equal to a single horizontal
// flag such as Qt::AlignHCenter.
Qt::Alignment alignmentOf(const QTextBlock& block)
{
    return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

TEST(RtfFixtures, WordPadChinese)
{
    const auto document = read(fixture(QStringLiteral("wordpad-chinese.rtf")));
    const QTextDocument& d = *document;
    EXPECT_EQ(text(d),
              QStringLiteral("中文文本 English\n标题\nitalic under strike x2 H2O "
                             "marked\nOne\nTwo\n繁體中文右对齐\n图片\uFFFC\uFFFCend"));

    EXPECT_EQ(family(formatOf(d, "中文")), QStringLiteral("宋体"));
    EXPECT_EQ(formatOf(d, "中文").fontPointSize(), 10);
    EXPECT_EQ(family(formatOf(d, "English")), QStringLiteral("Arial"));

    const QTextCharFormat title = formatOf(d, "标题");
    EXPECT_EQ(title.fontPointSize(), 16);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(foreground(title), QColor(255, 0, 0));
    EXPECT_EQ(alignmentOf(blockOf(d, "标题")), Qt::AlignHCenter);

    EXPECT_TRUE(formatOf(d, "italic").fontItalic());
    EXPECT_TRUE(formatOf(d, "under").fontUnderline());
    EXPECT_TRUE(formatOf(d, "strike").fontStrikeOut());
    EXPECT_EQ(TextFormat::charOffset(formatAt(d, d.toRawText().indexOf("x2") + 1)), 60);
    EXPECT_EQ(TextFormat::charOffset(formatAt(d, d.toRawText().indexOf("H2O") + 1)), -40);
    EXPECT_EQ(background(formatOf(d, "marked")), QColor(255, 255, 0));
    const QTextBlockFormat indented = blockOf(d, "italic").blockFormat();
    EXPECT_EQ(TextFormat::leftIndent(indented), 720);
    EXPECT_EQ(TextFormat::rightIndent(indented), 360);

    // This is an ASSERT so that the pointer comparison on the next line cannot pass with both
    // lists null.
    ASSERT_NE(blockOf(d, "One").textList(), nullptr);
    EXPECT_EQ(blockOf(d, "Two").textList(), blockOf(d, "One").textList());
    // The right-aligned paragraph after "Two" lies outside the list, so the list has ended before
    // it.
    EXPECT_EQ(blockOf(d, "繁體").textList(), nullptr);

    EXPECT_EQ(family(formatOf(d, "繁體")), QStringLiteral("新細明體"));
    EXPECT_EQ(alignmentOf(blockOf(d, "繁體")), Qt::AlignRight);

    // The first U+FFFC is the PNG picture. The next one, at picture + 1, is a metafile that keeps
    // only its place, so it has no image resource and its format name is empty.
    const int picture = d.toRawText().indexOf(QChar::ObjectReplacementCharacter);
    const QTextImageFormat png = formatAt(d, picture).toImageFormat();
    // The decoded pixels (4 x 3) and the placeholder's size (40 x 30) are checked apart, since the
    // image resource stored under the format's name keeps its own pixel size.
    const QImage image = qvariant_cast<QImage>(d.resource(QTextDocument::ImageResource, QUrl(png.name())));
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(png.width(), 40);
    EXPECT_EQ(png.height(), 30);
    const QTextImageFormat metafile = formatAt(d, picture + 1).toImageFormat();
    EXPECT_TRUE(metafile.name().isEmpty());
    EXPECT_EQ(metafile.width(), 38);
}

TEST(RtfFixtures, LibreOfficeFormats)
{
    const auto document = read(fixture(QStringLiteral("libreoffice-formats.rtf")));
    const QTextDocument& d = *document;
    EXPECT_EQ(text(d),
              QStringLiteral("Plain text 中文文本\nBold red 粗体 italic under strike H2O x2 marked\n"
                             "Right 右对齐\nFirst 第一\nSecond 第二\n宋体五号字"));

    EXPECT_EQ(family(formatOf(d, "Plain")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(family(formatOf(d, "中文")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(formatOf(d, "中文").fontPointSize(), 12);

    // The Latin run and the Chinese run of the bold line must carry the same font, size, weight
    // and colour.
    for (const char* bold : {"Bold", "粗体"}) {
        SCOPED_TRACE(bold);
        const QTextCharFormat f = formatOf(d, QString::fromUtf8(bold));
        EXPECT_EQ(family(f), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(f.fontPointSize(), 16);
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        EXPECT_EQ(foreground(f), QColor(255, 0, 0));
    }
    EXPECT_EQ(alignmentOf(blockOf(d, "Bold")), Qt::AlignHCenter);
    EXPECT_TRUE(formatOf(d, "italic").fontItalic());
    EXPECT_TRUE(formatOf(d, "under").fontUnderline());
    EXPECT_TRUE(formatOf(d, "strike").fontStrikeOut());
    // Again +1 reaches the "2" of each word. In this fixture the lowered "2" comes before the
    // raised one in the text.
    EXPECT_EQ(TextFormat::charOffset(formatAt(d, d.toRawText().indexOf("H2O") + 1)), -20);
    EXPECT_EQ(TextFormat::charOffset(formatAt(d, d.toRawText().indexOf("x2") + 1)), 80);
    EXPECT_EQ(background(formatOf(d, "marked")), QColor(255, 255, 0));

    EXPECT_EQ(alignmentOf(blockOf(d, "Right")), Qt::AlignRight);
    EXPECT_EQ(TextFormat::leftIndent(blockOf(d, "Right").blockFormat()), 1440);

    QTextList* list = blockOf(d, "First").textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockOf(d, "Second").textList(), list);
    EXPECT_EQ(blockOf(d, "宋体").textList(), nullptr);

    EXPECT_EQ(family(formatOf(d, "宋体")), QStringLiteral("AR PL UMing CN"));
    // A fractional point size must survive, so sizes are not rounded to whole points.
    EXPECT_EQ(formatOf(d, "宋体").fontPointSize(), 10.5);
}

TEST(RtfFixtures, LibreOfficePicture)
{
    const auto document = read(fixture(QStringLiteral("libreoffice-picture.rtf")));
    const QTextDocument& d = *document;
    EXPECT_EQ(text(d), QStringLiteral("Before 图 \uFFFC after"));
    const QTextImageFormat format
        = formatAt(d, d.toRawText().indexOf(QChar::ObjectReplacementCharacter)).toImageFormat();
    const QImage image = qvariant_cast<QImage>(d.resource(QTextDocument::ImageResource, QUrl(format.name())));
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(format.width(), 40);
    EXPECT_EQ(format.height(), 30);
}

// Pictures among text, at a paragraph's start and end, side by side, in a bulleted and an indented
// paragraph, and alone on a line, as 墨舟 writes them: each a picture, once, and the text text.
TEST(RtfFixtures, MozhouPicturesAmongText)
{
    // The raw bytes are kept so the \pict groups in the source can be counted as well as read.
    const QByteArray rtf = fixture(QStringLiteral("pictures-among-text.rtf"));
    const auto document = read(rtf);
    EXPECT_EQ(
        text(*document),
        QStringLiteral("\uFFFC图片在中间：前\uFFFCxyz中文\uFFFC\uFFFC\n后\n\uFFFC\n\uFFFC粗体列表项\n缩进段落\uFFFC"));
    // Seven \pict groups in the source match the seven U+FFFC characters in the expected text, so
    // no picture is lost or doubled.
    EXPECT_EQ(rtf.count("{\\pict"), 7);
    // fixpointFault is expected to report nothing, the same check RtfMalformed.FuzzFindings makes
    // for each fuzz input.
    EXPECT_EQ(fixpointFault(rtf), QString());
}

} // namespace
