// Text put in at a caret after a picture is text: on screen, in the RTF file and after the file
// is opened again, by every road that puts text in; each picture is written once.
#include "commands/clock.h"
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

namespace {

// Each picture stands in Text() as this one object character, so counting it gives the number of
// pictures on screen.
const QChar Picture(0xFFFC);

class PictureTextTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The 插入时间 road pins the clock, so it is given an empty time again before the base
        // teardown, so later tests do not run with the pinned time.
        PinClock({});
        MainWindowTest::TearDown();
    }

    // A fresh window holding a picture, inserted as the user inserts one, and the caret on the
    // line after it.
    void startAfterAPicture()
    {
        // Every road calls this, so each starts in a new window with a single picture and nothing
        // typed.
        openWindow();
        QImage photo(8, 6, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QString path = workFile(QStringLiteral("photo.jpg"));
        ASSERT_TRUE(photo.save(path, "JPG"));
        // The second argument picks the dialog's filter; 2 is also the save dialog's RTF entry in
        // savedAndOpenedAgain.
        prompts.chooseFiles({path}, 2);
        click(ToolId::InsertPicture);
        ASSERT_EQ(doc().Text(), QString(Picture));
        // Return ends the picture's paragraph, so whatever a road inserts lands on the next line,
        // after the picture.
        QTest::keyClick(&doc(), Qt::Key_Return);
    }

    // 另存为 with the RTF filter, then 打开 of what was written: the text that comes back.
    QString savedAndOpenedAgain(QByteArray* written)
    {
        const QString path = workFile(QStringLiteral("saved.rtf"));
        prompts.chooseFiles({path}, 2);
        click(ToolId::SaveAs);
        *written = readBytes(path);
        // The open dialog takes filter 3, where the save dialog took 2.
        prompts.chooseFiles({path}, 3);
        click(ToolId::Open);
        return doc().Text();
    }

    void paste(QMimeData* data)
    {
        QApplication::clipboard()->setMimeData(data);
        // Ctrl+V on the editor takes the keyboard path, not the tool button.
        QTest::keyClick(&doc(), Qt::Key_V, Qt::ControlModifier);
    }
    QWidget* toolWindow(ToolWindow which) { return window().toolWindow(which); }
};

// name labels the failure through SCOPED_TRACE; insert runs after startAfterAPicture has set up
// the window.
struct Road {
    const char* name;
    std::function<void()> insert;
};

} // namespace

TEST_F(PictureTextTest, TextAfterAPictureIsTextInTheFileAndAfterAReopen)
{
    const QString gbkFile = workFile(QStringLiteral("words.txt"));
    writeBytes(gbkFile, "xyz\xD6\xD0\xCE\xC4");
    const Road roads[] = {
        {"粘贴 plain text",
         [this] {
             auto* data = new QMimeData;
             data->setText(QStringLiteral("xyz中文"));
             paste(data);
         }},
        {"粘贴 HTML",
         [this] {
             auto* data = new QMimeData;
             data->setHtml(QStringLiteral("<b>xyz</b>中文"));
             paste(data);
         }},
        {"粘贴 of a copy of picture and text",
         [this] {
             // Selecting everything copies the picture with the typed text, so after the paste the
             // shown text holds two pictures; the checks count pictures from the text on screen,
             // not as one.
             QTest::keyClicks(&doc(), QStringLiteral("xyz"));
             select(0, doc().TextLength());
             click(ToolId::Copy);
             doc().setSelStart(doc().TextLength());
             click(ToolId::Paste);
         }},
        {"typing", [this] { QTest::keyClicks(&doc(), QStringLiteral("xyz")); }},
        {"插入文本",
         [this, &gbkFile] {
             prompts.chooseFiles({gbkFile}, 1);
             click(ToolId::InsertText);
         }},
        {"插入时间",
         [this] {
             PinClock(QDateTime(QDate(2030, 10, 30), QTime(9, 5, 7)));
             click(ToolId::InsertTime);
         }},
        {"the symbol palette",
         [this] {
             click(ToolId::InsertSymbol);
             QTest::mouseClick(toolWindow(ToolWindow::Symbols)->findChild<QLabel*>(QStringLiteral("cell0")),
                               Qt::LeftButton);
         }},
        {"the find window's replace, the match selected backwards",
         [this] {
             doc().setSelText(QStringLiteral("abc"));
             click(ToolId::Replace);
             QWidget* finder = toolWindow(ToolWindow::Find);
             finder->findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(QStringLiteral("abc"));
             finder->findChild<QLineEdit*>(QStringLiteral("replaceBox"))->setText(QStringLiteral("xyz"));
             // In document positions the picture is 0, the paragraph break 1 and "abc" 2 to 4, so
             // characterCount() - 1 is 5; anchoring at 5 and moving to 2 selects "abc" with the
             // anchor after it.
             QTextCursor backwards(doc().document());
             backwards.setPosition(doc().document()->characterCount() - 1);
             backwards.setPosition(2, QTextCursor::KeepAnchor);
             doc().setTextCursor(backwards);
             finder->findChild<QPushButton*>(QStringLiteral("replaceButton"))->click();
         }},
        {"文本表达式计算",
         [this] {
             QTest::keyClicks(&doc(), QStringLiteral("1+2"));
             // Text() writes the break as CR LF, so "1+2" starts at offset 3 there, not at 2 as in
             // the cursor positions above.
             select(3, 3);
             click(ToolId::EvaluateSelection);
         }},
        {"a file dropped in batch mode",
         [this, &gbkFile] {
             click(ToolId::BatchDrop);
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(gbkFile)});
             emit doc().OLEDragDrop(&data);
         }},
        {"undo of a deletion, and redo and undo again",
         [this] {
             QTest::keyClicks(&doc(), QStringLiteral("xyz"));
             select(3, 3);
             // The three selected characters are "xyz". Undo puts them back, redo deletes them
             // again, and the last undo restores them, so the road ends with xyz present.
             QTest::keyClick(&doc(), Qt::Key_Delete);
             click(ToolId::Undo);
             click(ToolId::Redo);
             click(ToolId::Undo);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        startAfterAPicture();
        road.insert();
        const QString shown = doc().Text();
        // More than the picture and the line break must be there, or the road inserted nothing.
        ASSERT_GT(shown.size(), 3);
        const qsizetype pictures = shown.count(Picture);
        QByteArray written;
        EXPECT_EQ(savedAndOpenedAgain(&written), shown);
        // One {\pict group per picture shown: no picture is written twice.
        EXPECT_EQ(written.count("{\\pict"), pictures);
        // Roads that never produce xyz, such as the time or the symbol, skip this check.
        EXPECT_TRUE(written.contains("xyz") || !shown.contains(QStringLiteral("xyz")));
    }
}
