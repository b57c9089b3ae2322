// What the document control shows: the hidden selection, the wrap width, the background,
// pictures pasted from the clipboard, and every character of a text.
#include "conversion/apperror.h"
#include "platform/richtextbox.h"
#include "support/glyphs.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Counts only pixels exactly equal to colour, so blended edge pixels never count; the tests use it
// as "some", "none" or "over a threshold".
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

TEST(RichTextBoxDisplay, HiddenSelectionIsNotPainted)
{
    RichTextBox box;
    box.resize(300, 120);
    box.show();
    box.setText("selected text\r\nand more");
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    // Lets the show and the new selection settle before the first grab, so the viewport is painted
    // with the whole text selected.
    QApplication::processEvents();
    const QColor highlight = box.palette().color(QPalette::Highlight);
    // Highlight must be seen while shown, so the zero below comes from hiding and not from a blank
    // viewport.
    EXPECT_GT(pixelsOf(box.viewport()->grab().toImage(), highlight), 0);
    box.HideSelection(true);
    EXPECT_EQ(pixelsOf(box.viewport()->grab().toImage(), highlight), 0);
    // The selection itself is kept while hidden: showing it again paints the highlight without
    // selecting anything anew.
    box.HideSelection(false);
    EXPECT_GT(pixelsOf(box.viewport()->grab().toImage(), highlight), 0);
}

// Emoji come with UTF-8 files: the control draws each of them, in colour, beside the Chinese,
// never the empty box of a character no font has.
TEST(RichTextBoxDisplay, EveryCharacterOfARowOfEmojiAndChineseIsDrawn)
{
    RichTextBox box;
    box.resize(600, 120);
    box.show();
    const QString row = QStringLiteral("🚢中文😀汉字👍🎉");
    box.setText(row);
    QApplication::processEvents();
    // Grabbing forces a paint, so the block has a laid-out line with glyph runs to inspect.
    box.viewport()->grab();
    const QTextLayout* layout = box.document()->firstBlock().layout();
    // One line means lineAt(0) holds every glyph of the row.
    ASSERT_EQ(layout->lineCount(), 1);
    const QList<QGlyphRun> runs = layout->lineAt(0).glyphRuns();
    qsizetype glyphs = 0;
    QSet<QString> families;
    for (const QGlyphRun& run : runs) {
        glyphs += run.glyphIndexes().size();
        families << run.rawFont().familyName();
    }
    // Four emoji and four Chinese characters give 8 glyphs, although the QString is 12 units long
    // because each emoji is a surrogate pair.
    EXPECT_EQ(glyphs, 8);
    const QStringList missing = Glyphs::glyphsWithoutInk(runs);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    // On failure the message lists every font family the runs used.
    EXPECT_TRUE(families.contains(QStringLiteral("Noto Color Emoji")))
        << QStringList(families.values()).join(u',').toStdString();
}

TEST(RichTextBoxDisplay, RightMarginWrapsAtItsWidth)
{
    RichTextBox box;
    box.setRightMargin(1440);
    EXPECT_EQ(box.RightMargin(), 1440);
    EXPECT_EQ(box.lineWrapMode(), QTextEdit::FixedPixelWidth);
    // 1440 margin units make one logical inch, so at 96 dpi the fixed wrap width is 96 pixels.
    EXPECT_EQ(box.lineWrapColumnOrWidth(), box.logicalDpiX());
    // Zero returns to wrapping at the widget's own width; a negative margin is rejected with
    // AppError.
    box.setRightMargin(0);
    EXPECT_EQ(box.lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_THROW(box.setRightMargin(-1), AppError);
}

TEST(RichTextBoxDisplay, BackColorIsTheBackgroundOfTheText)
{
    RichTextBox box;
    box.resize(200, 100);
    box.show();
    box.setBackColor(QColor(188, 210, 244));
    EXPECT_EQ(box.BackColor(), QColor(188, 210, 244));
    QApplication::processEvents();
    // A 200 by 100 viewport holds far more than 1000 pixels, so the threshold leaves room for the
    // frame and the caret.
    EXPECT_GT(pixelsOf(box.viewport()->grab().toImage(), QColor(188, 210, 244)), 1000);
}

TEST(RichTextBoxDisplay, PastedPictureIsOneCharacterAtTheCaret)
{
    RichTextBox box;
    box.setText("ab");
    box.setSelStart(1);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The clipboard holds only a picture, no text.
    QApplication::clipboard()->setImage(picture);
    box.Paste();
    // The picture goes in as the one object character U+FFFC between a and b, and the caret moves
    // past it.
    EXPECT_EQ(box.Text(), QStringLiteral("a\uFFFCb"));
    EXPECT_EQ(box.SelStart(), 2);
}

} // namespace
