/*
 * Tests the batch file-list panel, which keeps two lists of the same paths: list 0 in the order
 * they were added and list 1 sorted, shown one at a time by the sort box. Each test fills the
 * lists through the fake prompts (queued file-chooser answers, then a click on Add or BatchImport)
 * or by dropped URLs. It then checks what removing, clearing, dragging out and opening an entry
 * do. Opening either inserts the file at the caret or replaces the document, asking about unsaved
 * text first. The helpers read entries by list index and map bare names to paths in the work
 * folder.
 */
#include "commands/filedialogs.h"
#include "support/mainwindowtest.h"

#include <QPushButton>

#include "commands/restorebuffer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>

namespace {

class FileListTest : public MainWindowTest {
protected:
    // Reads the texts of list 0 (adding order) or list 1 (sorted) from top to bottom.
    QStringList entries(int list)
    {
        QStringList texts;
        for (int row = 0; row < window().fileListPanel().list(list).count(); ++row)
            texts << window().fileListPanel().list(list).item(row)->text();
        return texts;
    }
    QStringList work(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << workFile(name);
        return paths;
    }
    // The chooser answer has to be queued before the click, because the Add button opens the file
    // dialog and takes its result from the queue.
    void add(const QStringList& names)
    {
        prompts.chooseFiles(work(names));
        window().fileListPanel().addButton().click();
    }
    // If the name is not listed, indexOf gives -1, and setCurrentRow(-1) leaves no row current.
    void selectEntry(int list, const QString& name)
    {
        window().fileListPanel().list(list).setCurrentRow(int(entries(list).indexOf(workFile(name))));
    }
    // The document as the user left it: text that was never saved.
    void unsavedDocument(const QString& text)
    {
        // The caret is put at the end of the text so that later opens behave as they would after
        // typing.
        window().editor().setText(text);
        window().editor().setSelStart(int(text.size()));
    }
};

// A drag that enters the widget and is dropped on it.
void dragAndDrop(QWidget* target, const QMimeData* data)
{
    // The enter event is sent before the drop, in the order a real drag delivers them, so the
    // widget sees the drag before it gets the drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Keeps the drag a widget starts (the offscreen platform ends every drag at once, taken by no one).
class DragCatcher : public QObject {
public:
    // Watches the events of the source object; the filter goes away with the catcher when it is
    // destroyed.
    explicit DragCatcher(QObject* source) { source->installEventFilter(this); }
    // Gives null if no child was seen, if the child was no QDrag, or if it has already been
    // deleted, since the QPointer clears itself.
    QDrag* drag() const { return qobject_cast<QDrag*>(child_.data()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The child is told of while it is made: what it is shows only later.
        if (event->type() == QEvent::ChildAdded)
            child_ = static_cast<QChildEvent*>(event)->child();
        // Returning false lets every event go on to the source as usual.
        return false;
    }

private:
    QPointer<QObject> child_;
};

} // namespace

// The files chosen together go in as the dialog gives them, whatever folder they are in.
TEST_F(FileListTest, ChosenFilesGoInWithTheirFolders)
{
    openWindow();
    // /etc/hostname lies outside the work folder, which shows that each entry keeps its own full
    // path.
    const QStringList chosen = {workFile("a b.txt"), QStringLiteral("/etc/hostname"), workFile("中文.txt")};
    prompts.chooseFiles(chosen);
    window().fileListPanel().addButton().click();
    EXPECT_EQ(entries(0), chosen);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FileListTest, AddingOrderAndSortedOrder)
{
    openWindow();
    // The document's file is set so that the dialog can be seen opening on it.
    window().document().setFile(workFile("doc.txt"), QStringLiteral("doc.txt"));
    add({"上海.txt", "北京.txt", "Banana.txt", "apple.txt"});
    const FileDialogPrompt& dialog = prompts.fileDialogs.last();
    EXPECT_EQ(dialog.title, "批量选择文件");
    EXPECT_EQ(dialog.filter, "所有类型的文件(*.*)|*.*");
    EXPECT_TRUE(dialog.multiSelect);
    EXPECT_EQ(entries(0), work({"上海.txt", "北京.txt", "Banana.txt", "apple.txt"}));
    // Chinese names by their pinyin (bei before shang), then letters whatever their case.
    EXPECT_EQ(entries(1), work({"北京.txt", "上海.txt", "apple.txt", "Banana.txt"}));
    EXPECT_TRUE(window().bar().band(BandId::FileList).Visible());
    // The dialog opened on the document's file, which the chosen files leave as it was; later
    // dialogs choose one file again.
    EXPECT_EQ(dialog.fileName, workFile("doc.txt"));
    EXPECT_EQ(window().document().file().path, workFile("doc.txt"));
    // The cancelled dialog for InsertText shows that multi-selection belonged to the batch dialog
    // only.
    prompts.cancelFileDialog();
    click(ToolId::InsertText);
    EXPECT_FALSE(prompts.fileDialogs.last().multiSelect);

    // Adding a file already listed keeps both copies, and they sort next to each other at the
    // front of the sorted list.
    add({"北京.txt"});
    EXPECT_EQ(entries(0).count(workFile("北京.txt")), 2);
    EXPECT_EQ(entries(1).mid(0, 2), work({"北京.txt", "北京.txt"}));
}

// Every file chosen is added, however long the names are together; no cut path is listed.
TEST_F(FileListTest, BatchImportAddsEveryFileChosen)
{
    openWindow();
    QStringList names;
    // Each name is made unique by its three-digit number, and 60 extra characters make it long.
    for (int i = 0; i < 450; ++i)
        names << QStringLiteral("第%1份很长的文件名称").arg(i, 3, 10, QChar(u'0')) + QString(60, u'长')
                + QStringLiteral(".txt");
    // Guards the premise of the test: joined with NUL characters, the chosen paths together pass
    // 32767 characters.
    ASSERT_GT(work(names).join(QChar(0)).size(), 32767);
    prompts.chooseFiles(work(names));
    click(ToolId::BatchImport);
    EXPECT_EQ(entries(0).size(), names.size());
    EXPECT_TRUE(entries(0) == work(names));
    EXPECT_TRUE(entries(1) == work(names));
}

TEST_F(FileListTest, CancelledDialogAddsNothing)
{
    openWindow();
    // A cancelled choice leaves both lists empty and the panel hidden.
    prompts.cancelFileDialog();
    window().fileListPanel().addButton().click();
    EXPECT_TRUE(entries(0).isEmpty());
    EXPECT_FALSE(window().bar().band(BandId::FileList).Visible());
}

TEST_F(FileListTest, SortingOnAndOffLeavesTheAddingOrderSorted)
{
    openWindow();
    add({"c.txt", "a.txt", "b.txt"});
    // Checking the sort box shows the sorted list in place of the adding-order list.
    window().fileListPanel().sortBox().setChecked(true);
    EXPECT_TRUE(window().fileListPanel().list(0).isHidden());
    EXPECT_FALSE(window().fileListPanel().list(1).isHidden());
    window().fileListPanel().sortBox().setChecked(false);
    EXPECT_FALSE(window().fileListPanel().list(0).isHidden());
    EXPECT_TRUE(window().fileListPanel().list(1).isHidden());
    // After sorting has been switched on and off again, list 0 holds the sorted order and no
    // longer the order of adding.
    EXPECT_EQ(entries(0), work({"a.txt", "b.txt", "c.txt"}));
}

TEST_F(FileListTest, RemovingAnEntry)
{
    openWindow();
    add({"c.txt", "a.txt", "b.txt"});
    // Nothing selected: nothing goes.
    window().fileListPanel().list(0).clearSelection();
    window().fileListPanel().removeButton().click();
    EXPECT_EQ(entries(0).size(), 3);

    selectEntry(0, "a.txt");
    window().fileListPanel().removeButton().click();
    EXPECT_EQ(entries(0), work({"c.txt", "b.txt"}));
    // The entry removed from list 0 is also gone from the sorted list.
    window().fileListPanel().sortBox().setChecked(true);
    EXPECT_EQ(entries(1), work({"b.txt", "c.txt"}));

    window().fileListPanel().clearButton().click();
    EXPECT_TRUE(entries(0).isEmpty());
    EXPECT_TRUE(entries(1).isEmpty());
}

TEST_F(FileListTest, FilesDroppedOnEitherListGoToBoth)
{
    openWindow();
    add({"b.txt"});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(workFile("c.txt")), QUrl::fromLocalFile(workFile("a.txt"))});
    // The drop lands on the sorted list's viewport, yet list 0 gets the URLs in drop order and
    // list 1 gets them sorted in.
    dragAndDrop(window().fileListPanel().list(1).viewport(), &data);
    EXPECT_EQ(entries(0), work({"b.txt", "c.txt", "a.txt"}));
    EXPECT_EQ(entries(1), work({"a.txt", "b.txt", "c.txt"}));

    // Data with text but no URLs adds no entry.
    QMimeData text;
    text.setText(QStringLiteral("words"));
    dragAndDrop(window().fileListPanel().list(0).viewport(), &text);
    EXPECT_EQ(entries(0).size(), 3);
}

// An entry dragged out with the mouse leaves as the file it names, and stays in the list.
TEST_F(FileListTest, EntriesAreDraggedOutAsFiles)
{
    openWindow();
    add({"甲.txt", "b.png"});
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted);
        window().fileListPanel().sortBox().setChecked(sorted);
        // The bool picks list 0 or list 1, the list the sort box now shows.
        QListWidget& list = window().fileListPanel().list(sorted);
        const QRect entry = list.visualItemRect(list.item(0));
        DragCatcher catcher(&list);
        // The press and two moves take the mouse well past the drag distance, so the list starts a
        // drag; the catcher holds on to the QDrag that the offscreen platform ends at once.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, entry.center());
        QTest::mouseMove(list.viewport(), entry.center() + QPoint(0, 20));
        QTest::mouseMove(list.viewport(), entry.center() + QPoint(40, 40));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, entry.center() + QPoint(40, 40));
        const QDrag* drag = catcher.drag();
        ASSERT_TRUE(drag);
        ASSERT_TRUE(drag->mimeData());
        EXPECT_EQ(drag->mimeData()->urls(), QList<QUrl>({QUrl::fromLocalFile(list.item(0)->text())}));
        // Dragging an entry out copies it and does not take it from the list.
        EXPECT_EQ(entries(sorted).size(), 2);
    }
}

TEST_F(FileListTest, OpeningReplacesOrInserts)
{
    writeBytes(workFile("a.txt"), "\xD6\xD0");
    // One 2x2 picture is saved as BMP, PNG and JPEG, to check each format that is inserted as a
    // picture.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(workFile("p.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(workFile("q.png"), "PNG"));
    ASSERT_TRUE(picture.save(workFile("r.jpeg"), "JPEG"));
    openWindow();
    add({"a.txt", "p.bmp", "q.png", "r.jpeg"});
    window().document().setFile(workFile("doc.txt"), QStringLiteral("doc.txt"));

    // Inserted: the document keeps its name.
    window().editor().setText(QStringLiteral("xy"));
    window().editor().setSelStart(1);
    // With the insert box checked, the text of a.txt goes in at caret 1, between x and y.
    window().fileListPanel().insertBox().setChecked(true);
    selectEntry(0, "a.txt");
    window().fileListPanel().openButton().click();
    EXPECT_EQ(window().editor().Text(), "x中y");
    selectEntry(0, "p.bmp");
    // A picture is inserted even with the insert box unchecked; it stands in the text as U+FFFC,
    // Qt's object replacement character.
    window().fileListPanel().insertBox().setChecked(false);
    window().fileListPanel().openButton().click();
    EXPECT_EQ(window().editor().Text(), QString("x中") + QChar(0xFFFC) + "y");
    // This platform's picture names go in as pictures too.
    for (const char* name : {"q.png", "r.jpeg"}) {
        selectEntry(0, name);
        window().fileListPanel().openButton().click();
    }
    EXPECT_EQ(window().editor().Text(), QString("x中") + QChar(0xFFFC) + QChar(0xFFFC) + QChar(0xFFFC) + "y");
    EXPECT_EQ(window().document().file().path, workFile("doc.txt"));
    EXPECT_EQ(window().windowTitle(), "doc.txt——墨舟3.0");
    // The restore buffer holds the text as it stands after the inserts.
    EXPECT_EQ(restore().text, window().editor().Text());

    // Replaced: the file names the document and is where it is saved.
    window().document().markSaved();
    selectEntry(0, "a.txt");
    // Replacing takes the file's path as the document's file, its save name and its window title.
    window().openListFile();
    EXPECT_EQ(window().editor().Text(), "中");
    EXPECT_EQ(window().document().file().path, workFile("a.txt"));
    EXPECT_EQ(OfferedFileName(window().context()), workFile("a.txt"));
    EXPECT_EQ(window().windowTitle(), workFile("a.txt") + "——墨舟3.0");
    EXPECT_EQ(window().document().file().savedText, "中");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The separators and frame marks a listed file holds are its characters, inserted or opened.
TEST_F(FileListTest, AListedFileKeepsItsCharacters)
{
    // Holds U+2028, U+2029 and U+FDD0/U+FDD1, which QTextDocument uses for line breaks, paragraph
    // breaks and frame marks. The test checks that the ones read from the file stay characters of
    // the text.
    const QString text = QString::fromUtf16(u"中\u2028文\u2029字\uFDD0符\uFDD1");
    writeBytes(workFile("a.txt"), text.toUtf8());
    openWindow();
    add({"a.txt"});
    window().editor().setText(QStringLiteral("[]"));
    window().editor().setSelStart(1);
    window().fileListPanel().insertBox().setChecked(true);
    selectEntry(0, "a.txt");
    window().fileListPanel().openButton().click();
    EXPECT_EQ(window().editor().Text(), "[" + text + "]");
    window().document().markSaved();
    window().fileListPanel().insertBox().setChecked(false);
    window().openListFile();
    EXPECT_EQ(window().editor().Text(), text);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FileListTest, ReplacingAChangedDocumentAsksFirst)
{
    writeBytes(workFile("a.txt"), "A");
    openWindow();
    add({"a.txt"});
    selectEntry(0, "a.txt");
    unsavedDocument(QStringLiteral("draft"));

    // Cancel at the unsaved-text question keeps the draft and opens nothing.
    prompts.answer(MsgBoxResult::Cancel);
    window().openListFile();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "文件尚未存盘，保存吗?");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
    EXPECT_EQ(prompts.messages[0].title, "提示");
    EXPECT_EQ(window().editor().Text(), "draft");

    // Yes with a cancelled save keeps the draft too.
    prompts.answer(MsgBoxResult::Yes);
    prompts.cancelFileDialog();
    window().openListFile();
    EXPECT_EQ(window().editor().Text(), "draft");

    prompts.answer(MsgBoxResult::Yes);
    prompts.chooseFiles({workFile("draft.txt")}, 1);
    window().openListFile();
    // Yes with a chosen file name saves the draft there before a.txt replaces it.
    EXPECT_EQ(readBytes(workFile("draft.txt")), "draft");
    EXPECT_EQ(window().editor().Text(), "A");

    unsavedDocument(QStringLiteral("second draft"));
    // No throws away the unsaved text and opens the file straight away.
    prompts.answer(MsgBoxResult::No);
    window().openListFile();
    EXPECT_EQ(window().editor().Text(), "A");
}

TEST_F(FileListTest, OpeningLeavesThePaperSizeModes)
{
    // No entry is listed here, yet the call still switches off both paper modes and hides the left
    // margin marker.
    openWindow();
    const Tool paperMode = window().bar().tool(BandId::AssistMenu, ToolId::PaperMode);
    paperMode.setChecked(true);
    window().documentArea().marginMarkerHolder(LeftMargin).show();
    window().openListFile();
    EXPECT_FALSE(paperMode.Checked());
    EXPECT_FALSE(window().bar().tool(BandId::AssistMenu, ToolId::NetMode).Checked());
    EXPECT_TRUE(window().documentArea().marginMarkerHolder(LeftMargin).isHidden());
}
