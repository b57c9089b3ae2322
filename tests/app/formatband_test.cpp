// The format band's font, size and 行距 boxes and the script marks of the format menu show the
// format at the caret, or of the selection, however the selection moved; the text typed next
// takes the font the band shows.
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace {

// What the band and the marks show.
struct Shown {
    QString font, size, spacing;
    bool subscript = false, baseline = false, superscript = false;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.font.toStdString() << ' ' << s.size.toStdString() << ' ' << s.spacing.toStdString() << " marks "
               << s.subscript << s.baseline << s.superscript;
}

const Shown Song{QStringLiteral("宋体"), QStringLiteral("五号"), QStringLiteral("0"), false, true, false};
const Shown Hei{QStringLiteral("黑体"), QStringLiteral("三号"), QStringLiteral("2"), false, false, true};

class FormatBandTest : public OpenWindowTest {
protected:
    // Line 1 in 宋体 五号; line 2 in 黑体 三号, raised by twice its size. The caret at the start.
    void SetUp() override
    {
        OpenWindowTest::SetUp();
        doc().setText(QStringLiteral("宋体的一行\r\n黑体的一行"));
        select(0, 5);
        doc().setSelFontName(QStringLiteral("宋体"));
        doc().setSelFontSize(10.5);
        select(7, 5);
        doc().setSelFontName(QStringLiteral("黑体"));
        doc().setSelFontSize(16);
        doc().setSelCharOffset(32);
        select(0, 0);
        QApplication::processEvents();
    }

    Shown shown()
    {
        QApplication::processEvents();
        const auto text = [&](ToolId tool) { return window().bar().tool(BandId::FormatBar, tool).Text(); };
        const auto marked = [&](ToolId tool) { return window().bar().tool(BandId::FormatMenu, tool).Checked(); };
        return {text(ToolId::FontBox),     text(ToolId::SizeBox),     text(ToolId::LineSpacing),
                marked(ToolId::Subscript), marked(ToolId::EndScript), marked(ToolId::Superscript)};
    }

    // A click with the mouse on the character at the line's column.
    void clickInto(int line, int column)
    {
        QTextCursor at(doc().document());
        at.setPosition(doc().document()->findBlockByNumber(line).position() + column);
        QTest::mouseClick(doc().viewport(), Qt::LeftButton, {}, doc().cursorRect(at).center() + QPoint(1, 0));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&doc(), key, modifiers); }
    // The font of the character before the caret.
    QString fontTyped()
    {
        QTest::keyClick(&doc(), Qt::Key_X);
        const int caret = doc().SelStart();
        select(caret - 1, 1);
        const QString font = doc().SelFontName().value_or(QString());
        select(caret, 0);
        return font;
    }
};

} // namespace

TEST_F(FormatBandTest, ClicksAndKeysShowTheFormatAtTheCaretOrOfTheSelection)
{
    clickInto(1, 2);
    EXPECT_EQ(shown(), Hei) << "a click into the second line";
    clickInto(0, 2);
    EXPECT_EQ(shown(), Song) << "a click into the first line";
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(shown(), Hei) << "Ctrl+End";
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(shown(), Song) << "Ctrl+Home";
    press(Qt::Key_Down);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(doc().SelText(), QStringLiteral("黑体"));
    EXPECT_EQ(shown(), Hei) << "Shift+arrows";
    // A selection of both fonts and sizes leaves the boxes as they were.
    press(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(shown(), Song);
    press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(doc().SelFontName(), std::nullopt);
    EXPECT_EQ(shown(), Song) << "a mixed selection";
}

TEST_F(FormatBandTest, TheTextTypedNextTakesTheFontShown)
{
    clickInto(1, 5);
    EXPECT_EQ(fontTyped(), QStringLiteral("黑体"));
    clickInto(0, 5);
    EXPECT_EQ(fontTyped(), QStringLiteral("宋体"));
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(fontTyped(), QStringLiteral("黑体"));
}

TEST_F(FormatBandTest, FindUndoAndCommandsShowTheFormatWhereTheyLeaveTheSelection)
{
    click(ToolId::Find);
    QWidget* finder = window().toolWindow(ToolWindow::Find);
    ASSERT_NE(finder, nullptr);
    finder->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(QStringLiteral("黑体的"));
    finder->findChild<QPushButton*>(QStringLiteral("findNextButton"))->click();
    ASSERT_EQ(doc().SelText(), QStringLiteral("黑体的"));
    EXPECT_EQ(shown(), Hei) << "a match of 查找";
    finder->close();

    press(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&doc(), Qt::Key_X);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(shown(), Song);
    click(ToolId::Undo);
    ASSERT_EQ(doc().Text(), QStringLiteral("宋体的一行\r\n黑体的一行"));
    EXPECT_EQ(shown(), Hei) << "撤销 of the typed character";

    prompts.answer(MsgBoxResult::No);
    click(ToolId::New);
    ASSERT_EQ(doc().Text(), QString());
    EXPECT_EQ(shown(), Song) << "新建";
    EXPECT_EQ(fontTyped(), QStringLiteral("宋体"));
}
