// 撤销 and 重做 through the window go from change to change: what changes nothing (a move of the
// caret, a save, a cancelled dialog, a tool that finds nothing to change, a 撤销 with nothing to
// undo) takes no press of 撤销 and leaves what 重做 gives back; the caret goes back with the
// change it belongs to.
#include "support/mainwindowtest.h"

#include <QTest>
#include <functional>
#include <vector>

namespace {

class UndoStepsTest : public MainWindowTest {
protected:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&doc(), key, modifiers); }
    void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { press(Qt::Key_Y, Qt::ControlModifier); }
    // A file opened from the command line, the caret at its start.
    void openFile(const QByteArray& bytes)
    {
        const QString path = workFile(QStringLiteral("base.txt"));
        writeBytes(path, bytes);
        openWindow(path);
    }
};

// Something done between changes that changes nothing: after changes, where the document is as
// its file holds it, or both (a 撤销 with nothing to undo, or 打开 without its question, only there).
enum class Where { Both, AfterChanges, AsOpened };
struct Between {
    const char* name;
    std::function<void()> action;
    Where where = Where::Both;
};

// The document after a press of 撤销: its text and selection.
struct Undone {
    QString text;
    int selStart, selLength;
};

struct CaretRow {
    const char* name;
    QString text;
    std::function<void()> change;
    std::function<void()> moves;
    std::vector<Undone> presses;
};

} // namespace

TEST_F(UndoStepsTest, WhatChangesNothingTakesNoPressAndLeavesRedo)
{
    const Between rows[] = {
        {"Down Down Up",
         [&] {
             press(Qt::Key_Down);
             press(Qt::Key_Down);
             press(Qt::Key_Up);
         }},
        {"clicks",
         [&] {
             clickAt(9);
             clickAt(4);
         }},
        {"全选 and 复制",
         [&] {
             click(ToolId::SelectAll);
             click(ToolId::Copy);
         }},
        {"保存", [&] { press(Qt::Key_S, Qt::ControlModifier); }},
        {"打开, 取消 to its question",
         [&] {
             prompts.answer(MsgBoxResult::Cancel);
             click(ToolId::Open);
         },
         Where::AfterChanges},
        {"a cancelled 打开",
         [&] {
             prompts.cancelFileDialog();
             click(ToolId::Open);
         },
         Where::AsOpened},
        {"a tool that finds nothing to change", [&] { click(ToolId::LowerCase); }},
        {"撤销 with nothing to undo", [&] { undoKey(); }, Where::AsOpened},
    };
    for (const Between& row : rows) {
        SCOPED_TRACE(row.name);
        openFile("base text\r\nline two\r\n");
        const QString base = doc().Text();
        QTest::keyClicks(&doc(), QStringLiteral("xy"));
        ASSERT_EQ(doc().Text(), "xy" + base);
        if (row.where != Where::AsOpened) {
            row.action();
            // One press takes the y: the caret goes back to where it was typed.
            undoKey();
            EXPECT_EQ(doc().Text(), "x" + base);
            EXPECT_EQ(doc().SelStart(), 1);
            EXPECT_EQ(doc().SelLength(), 0);
        } else {
            undoKey();
        }
        undoKey();
        ASSERT_EQ(doc().Text(), base);
        if (row.where != Where::AfterChanges)
            row.action();
        redoKey();
        redoKey();
        EXPECT_EQ(doc().Text(), "xy" + base);
        EXPECT_FALSE(window().bar().tool(BandId::Toolbar, ToolId::Redo).Enabled());
    }
}

TEST_F(UndoStepsTest, TheCaretGoesBackWithTheChangeItBelongsTo)
{
    const CaretRow rows[] = {
        {"AB typed, a click elsewhere",
         "one two",
         [&] { QTest::keyClicks(&doc(), QStringLiteral("AB")); },
         [&] { clickAt(5); },
         {{"Aone two", 1, 0}, {"one two", 0, 0}}},
        // The cut comes back with the press after the paste's, standing selected.
        {"a cut pasted elsewhere, three moves",
         "one two three",
         [&] {
             select(4, 4);
             click(ToolId::Cut);
             press(Qt::Key_End);
             click(ToolId::Paste);
         },
         [&] {
             press(Qt::Key_Home);
             press(Qt::Key_Right);
             press(Qt::Key_Right);
         },
         {{"one three", 9, 0}, {"one two three", 4, 4}}},
        // A conversion of the whole text is taken back whole.
        {"a whole-text conversion, a click",
         "abc def",
         [&] {
             select(3, 0);
             click(ToolId::HalfToFullWidth);
         },
         [&] { clickAt(0); },
         {{"abc def", 3, 0}}},
    };
    for (const CaretRow& row : rows) {
        SCOPED_TRACE(row.name);
        openFile(row.text.toUtf8());
        row.change();
        ASSERT_NE(doc().Text(), row.text);
        row.moves();
        for (const Undone& expected : row.presses) {
            undoKey();
            EXPECT_EQ(doc().Text(), expected.text);
            EXPECT_EQ(doc().SelStart(), expected.selStart);
            EXPECT_EQ(doc().SelLength(), expected.selLength);
        }
    }
}

// Redo goes on across a save; the steps back to the saved state leave the document unchanged.
TEST_F(UndoStepsTest, StepsUndoneComeBackAfterASave)
{
    openFile("base\r\n");
    const QString base = doc().Text();
    QString typed;
    for (int i = 0; i < 80; ++i)
        typed += QChar(u'a' + i % 26);
    QTest::keyClicks(&doc(), typed);
    ASSERT_EQ(doc().Text(), typed + base);
    for (int i = 0; i < 80; ++i)
        undoKey();
    ASSERT_EQ(doc().Text(), base);
    press(Qt::Key_S, Qt::ControlModifier);
    for (int i = 0; i < 80; ++i)
        redoKey();
    EXPECT_EQ(doc().Text(), typed + base);
    EXPECT_TRUE(window().document().isChanged());
    for (int i = 0; i < 80; ++i)
        undoKey();
    EXPECT_EQ(doc().Text(), base);
    EXPECT_FALSE(window().document().isChanged());
}

// Whether a long text was written back as it was is told by comparing the two: no step either.
TEST_F(UndoStepsTest, AToolThatFindsNothingToChangeInALongTextIsNoStep)
{
    openFile(QByteArray("a long line of plain text\r\n").repeated(45'000));
    ASSERT_GE(doc().TextLength(), RichTextBox::LargeText);
    click(ToolId::LowerCase);
    EXPECT_FALSE(window().bar().tool(BandId::Toolbar, ToolId::Undo).Enabled());
    EXPECT_FALSE(window().document().isChanged());
}
