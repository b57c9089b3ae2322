// The document control's events: SelChange once per change of caret, selection or text, from
// the keyboard, the mouse and the program; Click, MouseDown and manual drops.
#include "platform/richtextbox.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each test gets a shown box holding "abc" CR LF "def"; events are processed before connecting so
// the setup and showing raise no counted SelChange.
struct Counted : testing::Test {
    RichTextBox box;
    int changes = 0;

    void SetUp() override
    {
        box.resize(300, 200);
        box.show();
        box.setText("abc\r\ndef");
        QApplication::processEvents();
        QObject::connect(&box, &RichTextBox::SelChange, [this] { ++changes; });
    }
};

TEST_F(Counted, OneEventPerKeystroke)
{
    box.setSelStart(1);
    QApplication::processEvents();
    // Reset after the caret move so only keystrokes are counted.
    changes = 0;
    // Typing at 1 gives "axbc", Shift+Right selects b, Backspace removes it, Return breaks the
    // line after "ax"; each step raises exactly one event.
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(changes, 1);
    QTest::keyClick(&box, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(changes, 2);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(changes, 3);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(box.Text(), "ax\r\nc\r\ndef");
    // Home leaves the caret where it is, so no event is raised.
    QTest::keyClick(&box, Qt::Key_Home); // already at the start of its line
    EXPECT_EQ(changes, 4);
}

// One program change: its name becomes the test name, set performs it and events is the SelChange
// count it must raise.
struct SetterCase {
    const char* name;
    std::function<void(RichTextBox&)> set;
    int events;
};

class ProgramChanges : public Counted, public testing::WithParamInterface<SetterCase> {};

// The box holds "abc" CR LF "def" with the caret at 1.
TEST_P(ProgramChanges, RaiseOneEventPerChangeAndNoneWithoutOne)
{
    box.setSelStart(1);
    // Counting starts after the caret is at 1, so only the case's own change is counted.
    changes = 0;
    GetParam().set(box);
    EXPECT_EQ(changes, GetParam().events);
    QApplication::processEvents(); // handing the selection to QTextEdit changes nothing more
    EXPECT_EQ(changes, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Setters, ProgramChanges,
                         testing::Values(SetterCase{"SelStartMoves", [](RichTextBox& b) { b.setSelStart(4); }, 1},
                                         SetterCase{"SelStartStays", [](RichTextBox& b) { b.setSelStart(1); }, 0},
                                         SetterCase{"SelStartInsideBreakToSame",
                                                    [](RichTextBox& b) {
                                                        // Moving to 5 raises one event; the expected total
                                                        // of 1 means 4, between the CR and the LF, leaves
                                                        // the caret where 5 put it.
                                                        b.setSelStart(5);
                                                        b.setSelStart(4);
                                                    },
                                                    1},
                                         SetterCase{"SelLength", [](RichTextBox& b) { b.setSelLength(2); }, 1},
                                         SetterCase{"SelLengthZero", [](RichTextBox& b) { b.setSelLength(0); }, 0},
                                         SetterCase{"SelText", [](RichTextBox& b) { b.setSelText("xyz"); }, 1},
                                         SetterCase{"Text", [](RichTextBox& b) { b.setText("new"); }, 1},
                                         SetterCase{"CutAndPaste",
                                                    [](RichTextBox& b) {
                                                        // Selecting, cutting and pasting each change
                                                        // selection or text, one event apiece.
                                                        b.setSelLength(2);
                                                        b.Cut();
                                                        b.Paste();
                                                    },
                                                    3},
                                         SetterCase{"Find", [](RichTextBox& b) { b.Find("de"); }, 1},
                                         SetterCase{"FindNothing", [](RichTextBox& b) { b.Find("zz"); }, 0},
                                         SetterCase{"Formats",
                                                    [](RichTextBox& b) {
                                                        // With no selection these only set the typing
                                                        // format: caret, selection and text stay, so nothing
                                                        // is raised.
                                                        b.setSelFontName("Arial");
                                                        b.setSelBold(true);
                                                        b.setSelFontSize(12);
                                                        b.setSelCharOffset(40);
                                                        b.setSelAlignment(ParagraphAlignment::Centre);
                                                        b.setSelIndent(300);
                                                        b.setSelBullet(true);
                                                    },
                                                    0},
                                         SetterCase{"FormatsOfSelection",
                                                    [](RichTextBox& b) {
                                                        // Only this selection raises the event; formatting
                                                        // the selected text changes neither selection nor
                                                        // text.
                                                        b.setSelLength(5);
                                                        b.setSelColor(Qt::blue);
                                                        b.setSelItalic(true);
                                                        b.setSelCharOffset(-20);
                                                        b.setSelFontSize(9);
                                                    },
                                                    1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The undo recorder reads Text and sets the typing font at every change.
TEST_F(Counted, HandlerMayUseTheControlAgain)
{
    std::vector<QString> snapshots;
    // The handler reads and changes the control from inside SelChange.
    QObject::connect(&box, &RichTextBox::SelChange, [&] {
        snapshots.push_back(box.Text());
        box.setSelFontName(QStringLiteral("宋体"));
    });
    box.setSelStart(2);
    QTest::keyClick(&box, Qt::Key_Q);
    QApplication::processEvents();
    // Two events, from the caret move and the keystroke; setting the font inside the handler
    // raises none.
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(snapshots.size(), 2u);
    // The text already holds the typed q when the handler runs.
    EXPECT_EQ(snapshots[1], "abqc\r\ndef");
}

TEST_F(Counted, HandlerThatMovesTheCaretRaisesItsOwnEvent)
{
    bool moved = false;
    QObject::connect(&box, &RichTextBox::SelChange, [&] {
        // The flag lets the handler move the caret once, so its own event does not recurse without
        // end.
        if (!moved) {
            moved = true;
            box.setSelStart(0);
        }
    });
    box.setSelStart(3);
    // One event for the move to 3 and one for the handler's move to 0.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.SelStart(), 0);
}

TEST_F(Counted, MouseClickMovesCaretOnceAndReportsButton)
{
    // Caret at the end of the text, so a click at the top left must move it.
    box.setSelStart(8);
    QApplication::processEvents();
    changes = 0;
    int clicks = 0;
    std::vector<std::pair<Qt::MouseButton, Qt::KeyboardModifiers>> downs;
    QObject::connect(&box, &RichTextBox::Click, [&] { ++clicks; });
    QObject::connect(&box, &RichTextBox::MouseDown,
                     [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at) {
                         downs.emplace_back(button, modifiers);
                         EXPECT_GT(at.x(), 0);
                         EXPECT_GT(at.y(), 0);
                     });
    // The left click raises one SelChange and one Click, and MouseDown gets its button, modifiers
    // and a position inside the viewport.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 3));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    // A right click raises MouseDown but no Click.
    QTest::mouseClick(box.viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(2, 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs,
              (std::vector<std::pair<Qt::MouseButton, Qt::KeyboardModifiers>>{{Qt::LeftButton, Qt::ShiftModifier},
                                                                              {Qt::RightButton, Qt::ControlModifier}}));
}

// Batch-drop mode: file drops reach the program, which decides what the drop does.
TEST_F(Counted, ManualDropModeHandsDropsToTheProgram)
{
    box.setOLEDropMode(DropMode::Manual);
    std::vector<Qt::DropActions> offered;
    int dropped = 0;
    // The handler sees the offered actions and may refuse by setting them to IgnoreAction.
    QObject::connect(&box, &RichTextBox::OLEDragOver, [&](const QMimeData* data, Qt::DropActions* actions) {
        offered.push_back(*actions);
        if (!data->hasUrls())
            *actions = Qt::IgnoreAction;
    });
    QObject::connect(&box, &RichTextBox::OLEDragDrop, [&](const QMimeData* data) {
        EXPECT_TRUE(data->hasUrls());
        ++dropped;
    });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(box.viewport(), &enter);
    // Enter is accepted because the handler left the offered actions for URL data.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(box.viewport(), &drop);
    EXPECT_EQ(dropped, 1);
    // OLEDragOver ran once, at enter, with both offered actions.
    EXPECT_EQ(offered, (std::vector<Qt::DropActions>{Qt::CopyAction | Qt::MoveAction}));
    // In manual mode the control inserts nothing itself; the handler decides.
    EXPECT_EQ(box.Text(), "abc\r\ndef");

    QMimeData text;
    text.setText("dropped");
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(box.viewport(), &refused);
    // Plain text is refused, because the handler set IgnoreAction for data without URLs.
    EXPECT_FALSE(refused.isAccepted());
}

// The drop handler loads and inserts files; the undo recorder must see each of its changes.
TEST_F(Counted, ChangesMadeByADropHandlerAreReportedAsTheyHappen)
{
    box.setOLEDropMode(DropMode::Manual);
    std::vector<int> seen;
    QObject::connect(&box, &RichTextBox::OLEDragDrop, [&](const QMimeData*) {
        box.setSelStart(3);
        seen.push_back(changes);
        box.setSelText("[file]");
        seen.push_back(changes);
    });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(box.viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(box.viewport(), &drop);
    // Each change inside the handler is reported at once: 1 after the caret move, 2 after the
    // inserted text.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // The drop itself raises no further event after the handler returns.
    EXPECT_EQ(changes, 2);
}

} // namespace
