// A document of hundreds of thousands of paragraphs in the control: only what is shown is laid
// out, the caret and the view still find every place, and text stays put on screen while
// paragraphs above it are laid out for the first time.
#include "platform/lazytextlayout.h"
#include "platform/richtextbox.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

constexpr int Paragraphs = 200000;

// Paragraphs of Latin letters, which the layout's estimate (a Chinese character's width each)
// takes for about twice their lines, so that every first layout changes a height.
QString wrappingText()
{
    QString text;
    for (int i = 0; i < Paragraphs; ++i)
        text += QStringLiteral("%1 ").arg(i, 6, 10, QChar(u'0')) + QString(60 + i % 40, u'a') + QStringLiteral("\r\n");
    return text;
}

class LargeDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(400, 300);
        box.show();
        box.setText(wrappingText());
        QApplication::processEvents();
    }
    LazyTextLayout& layout() { return *qobject_cast<LazyTextLayout*>(box.document()->documentLayout()); }
    // The paragraph shown at the top of the view, and how far below the view's top it starts.
    std::pair<int, int> topParagraph()
    {
        const QTextCursor at = box.cursorForPosition(QPoint(4, 2));
        QTextCursor start(at.block());
        return {at.blockNumber(), box.cursorRect(start).top()};
    }

    RichTextBox box;
};

TEST_F(LargeDocument, OnlyWhatIsShownIsLaidOut)
{
    ASSERT_NE(qobject_cast<LazyTextLayout*>(box.document()->documentLayout()), nullptr);
    EXPECT_EQ(box.document()->blockCount(), Paragraphs + 1);
    EXPECT_LT(layout().laidOutCount(), 100u);
    EXPECT_GT(box.verticalScrollBar()->maximum(), Paragraphs * 10);
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("000000 aaa")));
}

TEST_F(LargeDocument, CtrlEndShowsTheCaretAtTheEnd)
{
    box.setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&box, &press);
    QApplication::processEvents();
    EXPECT_EQ(box.SelStart(), box.TextLength());
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    EXPECT_LT(layout().laidOutCount(), 200u);
    // What is shown there is the end of the text.
    EXPECT_GE(box.cursorForPosition(QPoint(4, box.viewport()->height() / 2)).blockNumber(), Paragraphs - 30);
}

TEST_F(LargeDocument, TextStaysPutWhileParagraphsAboveAreLaidOut)
{
    QScrollBar* bar = box.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const auto [paragraph, top] = topParagraph();
    ASSERT_GT(paragraph, 1000);
    // Scrolling up by a few lines lays out paragraphs whose estimates were wrong.
    const std::size_t laidOut = layout().laidOutCount();
    bar->setValue(bar->value() - 60);
    QApplication::processEvents();
    EXPECT_GT(layout().laidOutCount(), laidOut);
    QTextCursor start(box.document()->findBlockByNumber(paragraph));
    EXPECT_EQ(box.cursorRect(start).top(), top + 60);
}

TEST_F(LargeDocument, TypingInTheMiddleRelaysOnlyItsParagraph)
{
    const int middle = box.Text().indexOf(QStringLiteral("100000 "));
    box.setSelStart(middle);
    box.setFocus();
    QApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&box, &press);
    QApplication::processEvents();
    EXPECT_EQ(box.Text().mid(middle, 8), QStringLiteral("x100000 "));
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    EXPECT_LT(layout().laidOutCount(), 200u);
}

// Paintings of the few kinds of objects the layout draws itself.
TEST(LazyTextLayout, DrawsPicturesAndBullets)
{
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    box.setText(QStringLiteral("点\r\n第二段"));
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    box.setSelStart(1);
    box.insertPicture(red);
    box.setSelStart(box.TextLength());
    box.setSelBullet(true);
    QApplication::processEvents();
    const QImage shown = box.viewport()->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            redPixels += shown.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(redPixels, 30 * 20);
    // The bullet: dark pixels left of the second paragraph's indented text.
    const QTextBlock second = box.document()->lastBlock();
    const QRect line = box.cursorRect(QTextCursor(second));
    int bulletPixels = 0;
    for (int y = line.top(); y < line.bottom(); ++y)
        for (int x = 0; x < line.left() - 2; ++x)
            bulletPixels += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(bulletPixels, 4);
}

} // namespace
