// What the main window adds to the document's undo history: the font box's font for what is typed
// next, and a history kept through a close that was cancelled.
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QTest>

namespace {

class WindowUndoTest : public MainWindowTest {
protected:
    RichTextBox& box() { return window().editor(); }

    void start(const QString& text, int selStart)
    {
        openWindow();
        box().setText(text);
        box().setSelStart(selStart);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(WindowUndoTest, TheFontBoxGivesItsFontOnlyToWhatIsTypedNext)
{
    start("hello", 0);
    window().bar().tool(ToolId::FontBox).setText(QStringLiteral("Arial"));
    box().setSelLength(5);
    box().setSelFontName(QStringLiteral("Courier"));
    // Selecting the text again leaves its font.
    box().setSelStart(0);
    box().setSelLength(5);
    EXPECT_EQ(box().SelFontName(), "Courier");
    // A caret takes the box's font for typing.
    box().setSelStart(5);
    EXPECT_EQ(box().SelFontName(), "Arial");
}

TEST_F(WindowUndoTest, ACancelledCloseKeepsTheHistory)
{
    start("hello", 5);
    QTest::keyClicks(&box(), "!");
    prompts.answer(MsgBoxResult::Cancel);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().bar().tool(ToolId::Undo).Enabled());
    window().document().undo();
    EXPECT_EQ(box().Text(), "hello");
}
