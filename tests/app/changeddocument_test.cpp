// Whether the document is changed, which the close question and the questions before 打开 and
// 新建 replace it follow: a save would write something else than its file held when it was opened
// or last saved. Moves of the caret, opens, saves, cancelled dialogs, tools that find nothing to
// change and steps back to that state leave it unchanged.
#include "support/formattedletter.h"
#include "support/mainwindowtest.h"

#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

namespace {

// The only message a leaving may show, and only for a changed document; the loop compares the
// prompts' texts to it exactly.
const QString Question = QStringLiteral("文件尚未存盘，保存吗?");

class ChangedDocumentTest : public MainWindowTest {
protected:
    // Keys go to the document widget, so they move the caret or edit there as a user's would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&doc(), key, modifiers); }
    // Queues the path for the next file dialog, then clicks 打开 so that dialog takes it.
    void open(const QString& path)
    {
        prompts.chooseFiles({path});
        click(ToolId::Open);
    }
};

// What the user did, from a window just opened, and whether the document is changed then.
struct Road {
    const char* name;
    // Every road opens its own window first, so the same steps can run again before each leaving.
    std::function<void()> steps;
    // Whether the close question must come when the document is left after these steps.
    bool changed;
};

// How the user leaves the document. Each asks first when it is changed; 取消 keeps it.
struct Leaving {
    const char* name;
    // `asked` tells the leaving whether the question will come, so it can prepare what happens
    // without it.
    std::function<void(bool asked)> leave;
};

} // namespace

TEST_F(ChangedDocumentTest, OnlyAChangeASaveWouldWriteIsAskedAbout)
{
    const QString notes = workFile(QStringLiteral("笔记.txt"));
    writeBytes(notes, "\xB1\xCA\xBC\xC7 notes\r\nsecond line\r\n");
    const QString other = workFile(QStringLiteral("other.txt"));
    writeBytes(other, "other");
    // UTF-8 with a character code page 936 lacks: a plain save would ask about it.
    const QString utf8 = workFile(QStringLiteral("utf8.txt"));
    writeBytes(utf8, "caf\xC3\xA9 \xC2\xA9 2026\n");
    // The letter's text is LetterText, as one road checks after a tool.
    const QString letter = workFile(QStringLiteral("通知.rtf"));
    writeLetter(letter);

    // The unchanged roads come first; from the character typed into the UTF-8 file on, each road
    // changes the document.
    const Road roads[] = {
        {"command line, Down Down Up",
         [&] {
             openWindow(notes);
             press(Qt::Key_Down);
             press(Qt::Key_Down);
             press(Qt::Key_Up);
         },
         false},
        {"a UTF-8 file, clicks",
         [&] {
             openWindow(utf8);
             clickAt(3);
             clickAt(0);
         },
         false},
        {"打开, then 新建",
         [&] {
             openWindow();
             open(notes);
             click(ToolId::New);
         },
         false},
        {"a letter by 打开, arrows",
         [&] {
             openWindow();
             open(letter);
             press(Qt::Key_Down);
         },
         false},
        {"a cancelled 打开",
         [&] {
             openWindow(notes);
             // The dialog is cancelled before 打开 is clicked, so the open replaces nothing.
             prompts.cancelFileDialog();
             click(ToolId::Open);
         },
         false},
        {"另存为, an arrow",
         [&] {
             // Removed first so that every run of this road saves to a path where no file stands.
             QFile::remove(workFile(QStringLiteral("saved.txt")));
             openWindow();
             QTest::keyClicks(&doc(), QStringLiteral("abc"));
             prompts.chooseFiles({workFile(QStringLiteral("saved"))}, 1);
             click(ToolId::SaveAs);
             press(Qt::Key_Left);
         },
         false},
        {"保存, arrows",
         [&] {
             openWindow(notes);
             QTest::keyClicks(&doc(), QStringLiteral("x"));
             press(Qt::Key_S, Qt::ControlModifier);
             press(Qt::Key_End);
             press(Qt::Key_Home, Qt::ControlModifier);
         },
         false},
        {"a recent file, arrows",
         [&] {
             openWindow();
             open(notes);
             open(other);
             click(ToolId::Recent2);
             press(Qt::Key_Right);
         },
         false},
        {"the file list, arrows",
         [&] {
             openWindow();
             prompts.chooseFiles({notes});
             // Adds notes to the list through the file dialog, selects it and opens it from the
             // panel.
             window().fileListPanel().addButton().click();
             window().fileListPanel().list(0).setCurrentRow(0);
             window().fileListPanel().openButton().click();
             press(Qt::Key_Down);
         },
         false},
        {"a file dropped on the empty document, arrows",
         [&] {
             openWindow();
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(notes)});
             // The drop signal is raised directly with the file's URL, as a drag from outside
             // would raise it.
             emit doc().OLEDragDrop(&data);
             press(Qt::Key_Up);
         },
         false},
        {"撤销 with nothing to undo",
         [&] {
             openWindow(notes);
             // Both the tool and its key are tried with nothing to undo.
             click(ToolId::Undo);
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         false},
        {"typing taken back",
         [&] {
             openWindow(notes);
             QTest::keyClicks(&doc(), QStringLiteral("xy"));
             // A second undo covers typing kept as two steps; with one step it finds nothing,
             // which the road above shows leaves the document unchanged.
             press(Qt::Key_Z, Qt::ControlModifier);
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         false},
        {"a format taken back",
         [&] {
             openWindow(letter);
             select(0, 4);
             click(ToolId::Bold);
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         false},
        {"a tool that finds nothing to change",
         [&] {
             openWindow(notes);
             click(ToolId::LowerCase);
         },
         false},
        {"a tool that finds nothing to change in a letter",
         [&] {
             openWindow(letter);
             click(ToolId::GbkTraditionalToSimplified);
             // Makes sure the tool really found nothing to change, so the road tests what its name
             // says.
             ASSERT_EQ(doc().Text(), LetterText);
         },
         false},
        {"a character typed into a UTF-8 file",
         [&] {
             openWindow(utf8);
             QTest::keyClicks(&doc(), QStringLiteral("x"));
         },
         true},
        {"a format alone",
         [&] {
             openWindow(notes);
             select(0, 2);
             click(ToolId::Bold);
         },
         true},
        {"taken back past the save",
         [&] {
             openWindow(notes);
             QTest::keyClicks(&doc(), QStringLiteral("x"));
             press(Qt::Key_S, Qt::ControlModifier);
             // The undo reaches behind the save, so the text differs from what the file now holds.
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         true},
        {"taken back past the save, another character typed",
         [&] {
             openWindow(notes);
             QTest::keyClicks(&doc(), QStringLiteral("x"));
             press(Qt::Key_S, Qt::ControlModifier);
             press(Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClicks(&doc(), QStringLiteral("y"));
         },
         true},
        // Keys typed into the size box make one step, but not across a save.
        {"a size typed, saved, typed on",
         [&] {
             openWindow(letter);
             select(0, 4);
             QTest::keyClicks(lineOf(ToolId::SizeBox), QStringLiteral("1"));
             press(Qt::Key_S, Qt::ControlModifier);
             // The 6 after the save is a step of its own, so the document differs from what was
             // saved.
             QTest::keyClicks(lineOf(ToolId::SizeBox), QStringLiteral("6"));
         },
         true},
        {"every character deleted",
         [&] {
             openWindow(notes);
             press(Qt::Key_A, Qt::ControlModifier);
             // An empty document still differs from the file that held text.
             press(Qt::Key_Delete);
         },
         true},
    };
    const Leaving leavings[] = {
        {"closing", [&](bool asked) { EXPECT_EQ(window().close(), !asked); }},
        {"新建", [&](bool) { click(ToolId::New); }},
        {"打开",
         [&](bool asked) {
             // When asked, the Cancel answer stops 打开 before any dialog; when not, the dialog
             // itself is cancelled so nothing is opened.
             if (!asked)
                 prompts.cancelFileDialog();
             click(ToolId::Open);
         }},
    };
    // Each road runs anew before each leaving, since a leaving may close or replace the document.
    for (const Road& road : roads) {
        for (const Leaving& leaving : leavings) {
            SCOPED_TRACE(std::string(road.name) + ", then " + leaving.name);
            road.steps();
            // Kept to check that a cancelled question left the text as it was.
            const QString text = doc().Text();
            // Messages from the road's own steps are dropped so only the leaving's are compared.
            prompts.messages.clear();
            if (road.changed)
                prompts.answer(MsgBoxResult::Cancel);
            leaving.leave(road.changed);
            EXPECT_EQ(prompts.texts(), road.changed ? QStringList{Question} : QStringList{});
            if (road.changed) {
                EXPECT_EQ(doc().Text(), text);
            }
        }
    }
}
