/*
 * Exercises ActiveBar through a KeyedBar keyed by two test enums. smallLayout builds a popup menu,
 * a menu bar whose one tool opens a band, a toolbar and a status bar. Act and Undo stand on both
 * the menu and the toolbar. The fixture builds the bar on a QMainWindow and records every
 * ToolClick as a TestTool. Tests reach the created QActions by their "band/tool" object names.
 */
#include "platform/activebar.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

enum class TestTool { Mark, Act, Undo, Menu, Pane };
// Missing is never given a band in smallLayout, so an opener pointed at it names a band the layout
// lacks.
enum class TestBand { Menu, MenuBar, Toolbar, Status, Missing };
using TestBar = KeyedBar<TestTool, TestBand>;

// The key comes from the enum through TestBar::keyOf, so idOf can map a clicked Tool back.
ToolLayout tool(TestTool id, const char* name, const char* caption = "", ToolKind kind = ToolKind::Button)
{
    ToolLayout t;
    t.key = TestBar::keyOf(id);
    t.name = QString::fromUtf8(name);
    t.caption = QString::fromUtf8(caption);
    t.kind = kind;
    return t;
}

BandLayout band(TestBand id, const char* name, BandKind kind, QList<ToolLayout> tools)
{
    BandLayout b;
    b.key = TestBar::keyOf(id);
    b.name = b.caption = QString::fromUtf8(name);
    b.kind = kind;
    // Status bars dock at the bottom, every other band at the top.
    b.dock = kind == BandKind::StatusBar ? BandDock::Bottom : BandDock::Top;
    b.tools = std::move(tools);
    return b;
}

// opened chooses the band the menu-bar tool opens; the death test passes Missing.
BarLayout smallLayout(TestBand opened = TestBand::Menu)
{
    const ToolLayout mark = tool(TestTool::Mark, "mark", "Mark(&M)"), act = tool(TestTool::Act, "act", "Act"),
                     undo = tool(TestTool::Undo, "tUndo", "撤销(&U)");
    ToolLayout opener = tool(TestTool::Menu, "menu", "Menu");
    opener.opens = TestBar::keyOf(opened);
    BarLayout layout;
    layout.bands
        = {band(TestBand::Menu, "popMenu", BandKind::Popup, {mark, act, undo}),
           band(TestBand::MenuBar, "bar", BandKind::MenuBar, {opener}),
           band(TestBand::Toolbar, "tb", BandKind::Toolbar, {act, undo}),
           band(TestBand::Status, "status", BandKind::StatusBar, {tool(TestTool::Pane, "pane", "", ToolKind::Pane)})};
    // The shortcut is keyed by tool, not by band.
    layout.shortcuts = {{TestBar::keyOf(TestTool::Undo), {QKeySequence(QStringLiteral("Ctrl+Z"))}}};
    return layout;
}

class ActiveBarTest : public ::testing::Test {
protected:
    // window is declared before bar, so it is built first and its address is valid here.
    ActiveBarTest() : bar(*new ActiveBar(&window, smallLayout()))
    {
        QObject::connect(&bar.control(), &ActiveBar::ToolClick, [this](const Tool& t) { clicks << TestBar::idOf(t); });
    }

    QMainWindow window;
    TestBar bar;
    QList<TestTool> clicks;
};

} // namespace

TEST_F(ActiveBarTest, AClickRaisesToolClickWithTheToolsId)
{
    window.findChild<QAction*>(QStringLiteral("popMenu/act"))->trigger();
    window.findChild<QAction*>(QStringLiteral("tb/act"))->trigger();
    bar.click(TestTool::Mark);
    EXPECT_EQ(clicks, QList<TestTool>({TestTool::Act, TestTool::Act, TestTool::Mark}));
}

TEST_F(ActiveBarTest, MarksChangeOnlyWhenTheProgramSetsThem)
{
    Tool mark = bar.tool(TestBand::Menu, TestTool::Mark);
    // A click on a mark tool leaves it unchecked; only setChecked changes it.
    bar.click(TestTool::Mark);
    EXPECT_FALSE(mark.Checked());
    mark.setChecked(true);
    bar.click(TestTool::Mark);
    EXPECT_TRUE(mark.Checked());
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("popMenu/mark"))->isChecked());
}

TEST_F(ActiveBarTest, PlacementsKeepTheirOwnStateAndTheBarAddressesToolbars)
{
    // Addressed without a band, the tool is its toolbar placement, so only tb/tUndo is disabled.
    bar.tool(TestTool::Undo).setEnabled(false);
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("tb/tUndo"))->isEnabled());
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("popMenu/tUndo"))->isEnabled());
    // Changing the menu's caption leaves the toolbar's copy of Act as it was.
    bar.tool(TestBand::Menu, TestTool::Act).setCaption(QStringLiteral("Other"));
    EXPECT_EQ(bar.tool(TestBand::Toolbar, TestTool::Act).Caption(), "Act");
    // A tool that stands on no toolbar is addressed on every band it stands on.
    bar.tool(TestTool::Mark).setChecked(true);
    EXPECT_TRUE(bar.tool(TestBand::Menu, TestTool::Mark).Checked());
}

TEST_F(ActiveBarTest, PanesStartBlankAndToolsKeepTheirNames)
{
    EXPECT_EQ(bar.tool(TestBand::Status, TestTool::Pane).Caption(), "");
    EXPECT_EQ(bar.tool(TestTool::Undo).Name(), "tUndo");
    EXPECT_EQ(bar.band(TestBand::Menu).Name(), "popMenu");
    QStringList onToolbar;
    // tools() keeps the layout's order: act, then tUndo.
    for (const Tool& t : bar.band(TestBand::Toolbar).tools())
        onToolbar << t.Name();
    EXPECT_EQ(onToolbar, QStringList({"act", "tUndo"}));
}

// A layout that opens a band it does not build is a fault of the program: it stops at once and
// says which tool, rather than failing later where the menu is used.
TEST(ActiveBarDeathTest, ALayoutThatOpensABandItLacksStopsWithAMessage)
{
    // The threadsafe style re-runs the test binary for the death statement, which suits a process
    // with Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            QMainWindow window;
            ActiveBar bar(&window, smallLayout(TestBand::Missing));
        },
        "popup band .*opened by menu");
}

TEST_F(ActiveBarTest, TheEditorDoesNotSwallowTheBarsShortcuts)
{
    auto* editor = new QTextEdit;
    bar.control().setClientControl(editor);
    // Shortcuts reach the bar only once the window is shown and active.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("ab"));
    // Ctrl+Z goes to the bar's Undo, giving one click, and the editor's own undo does not run, so
    // "ab" stays.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(clicks, QList<TestTool>({TestTool::Undo}));
    EXPECT_EQ(editor->toPlainText(), "ab");
    // With Undo disabled, Ctrl+Z raises no further click.
    bar.tool(TestTool::Undo).setEnabled(false);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(clicks.size(), 1);
}
