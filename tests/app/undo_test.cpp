// What the main window adds to the document's undo history: the document it starts with or opens
// from the command line as the base, the fonts it leaves as they are, and a history kept through a
// close that was cancelled.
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

// The document as the window starts, or as the command line opened it, is the base: the first
// edit goes back to it like any other, and nothing goes back beyond it.
TEST_F(WindowUndoTest, TheFirstEditOfAFreshWindowCanBeUndone)
{
    const QString path = workFile("start.txt");
    writeBytes(path, "start\n");
    const auto undoEnabled = [this] { return window().bar().tool(BandId::Toolbar, ToolId::Undo).Enabled(); };
    for (const QString& commandLine : {QString(), u'"' + path + u'"'}) {
        SCOPED_TRACE(commandLine.toStdString());
        openWindow(commandLine);
        const QString base = box().Text();
        window().document().undo();
        EXPECT_EQ(box().Text(), base);
        EXPECT_TRUE(window().document().history().isRecording());
        EXPECT_FALSE(undoEnabled());

        QTest::keyClicks(&box(), "abc");
        ASSERT_EQ(box().Text(), "abc" + base);
        EXPECT_TRUE(undoEnabled());
        for (int i = 0; i < 3; ++i)
            click(ToolId::Undo);
        EXPECT_EQ(box().Text(), base);
        EXPECT_FALSE(undoEnabled());
        window().document().undo();
        EXPECT_EQ(box().Text(), base);
        EXPECT_EQ(window().document().history().undoRecords().size(), 1);
    }
}

// Whatever the font box shows at a change, a selection keeps its font and the caret types in the
// font of the text before it.
TEST_F(WindowUndoTest, TheRecorderLeavesTheFontsOfTheSelectionAndTheCaret)
{
    start("hello", 0);
    window().bar().tool(ToolId::FontBox).setText(QStringLiteral("Arial"));
    box().setSelLength(5);
    box().setSelFontName(QStringLiteral("Courier"));
    box().setSelStart(0);
    box().setSelLength(5);
    EXPECT_EQ(box().SelFontName(), "Courier");
    window().bar().tool(ToolId::FontBox).setText(QStringLiteral("Arial"));
    box().setSelStart(5);
    EXPECT_EQ(box().SelFontName(), "Courier");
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
