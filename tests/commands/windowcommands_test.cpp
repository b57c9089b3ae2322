// The commands that hand their work to the main window's procedures, driven as a user does.
#include "commands/filedialogs.h"
#include "conversion/codepage.h"
#include "support/mainwindowtest.h"
#include "support/openedurls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

namespace {

class WindowCommandsTest : public OpenWindowTest {
protected:
    Tool viewMark(ToolId tool) { return window().bar().tool(BandId::ViewMenu, tool); }
};

} // namespace

TEST_F(WindowCommandsTest, KeysReachTheProgramsUndoAndFormats)
{
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    doc().setFocus();
    QTest::keyClicks(&doc(), QStringLiteral("ab"));
    QTest::keyClick(&doc(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc().Text(), "a");
    QTest::keyClick(&doc(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc().Text(), "ab");
    QTest::keyClick(&doc(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&doc(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(true));
    QTest::keyClick(&doc(), Qt::Key_F7);
    EXPECT_EQ(doc().Text(), "");
}

TEST_F(WindowCommandsTest, AlignmentToolsSetTheControlsAlignment)
{
    doc().setText(QStringLiteral("段落"));
    for (auto [tool, alignment] : {std::pair{ToolId::Centre, ParagraphAlignment::Centre},
                                   {ToolId::AlignRight, ParagraphAlignment::Right},
                                   {ToolId::AlignLeft, ParagraphAlignment::Left}}) {
        click(tool);
        EXPECT_EQ(doc().SelAlignment(), std::optional(alignment)) << tool;
    }
}

TEST_F(WindowCommandsTest, ViewSwitchesFollowTheirMarks)
{
    click(ToolId::ViewConversion2);
    EXPECT_FALSE(viewMark(ToolId::ViewConversion2).Checked());
    EXPECT_FALSE(window().bar().band(BandId::Conversion2).Visible());
    click(ToolId::ViewConversion2);
    EXPECT_TRUE(window().bar().band(BandId::Conversion2).Visible());
    // The mark, not the band, decides which way the switch goes.
    window().bar().band(BandId::Ruler).setVisible(false);
    click(ToolId::ViewRuler);
    EXPECT_FALSE(viewMark(ToolId::ViewRuler).Checked());
    EXPECT_FALSE(window().bar().band(BandId::Ruler).Visible());
}

TEST_F(WindowCommandsTest, PaperSizeModesFromTheMenu)
{
    const Tool paperMode = window().bar().tool(BandId::AssistMenu, ToolId::PaperMode);
    const Tool netMode = window().bar().tool(BandId::AssistMenu, ToolId::NetMode);
    click(ToolId::PaperMode);
    EXPECT_TRUE(paperMode.Checked());
    click(ToolId::NetMode);
    EXPECT_FALSE(paperMode.Checked());
    EXPECT_TRUE(netMode.Checked());
}

TEST_F(WindowCommandsTest, SavingAnUntitledDocument)
{
    doc().setText(QStringLiteral("新的文字"));
    prompts.cancelFileDialog();
    click(ToolId::Save);
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QDir::current().filePath(QStringLiteral("新文件.txt")));
    // Nothing was written: the document stays untitled and changed, and the next save asks again.
    EXPECT_TRUE(window().document().isChanged());
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("新文件.txt"))));

    const QString path = workFile(QStringLiteral("doc.txt"));
    prompts.chooseFiles({path}, 1);
    click(ToolId::Save);
    EXPECT_EQ(readBytes(path), Cp936::encode(u"新的文字"));
    EXPECT_EQ(window().document().file().path, path);

    doc().setText(QStringLiteral("改过的文字"));
    click(ToolId::Save); // titled now: no dialog
    EXPECT_EQ(prompts.fileDialogs.size(), 2);
    EXPECT_EQ(readBytes(path), Cp936::encode(u"改过的文字"));
    EXPECT_FALSE(window().document().isChanged());
    EXPECT_EQ(window().windowTitle(), "doc.txt——墨舟3.0");
}

TEST_F(WindowCommandsTest, SaveAsAndSaveSelection)
{
    doc().setText(QStringLiteral("全文"));
    prompts.chooseFiles({workFile(QStringLiteral("all"))}, 2);
    click(ToolId::SaveAs);
    EXPECT_TRUE(readBytes(workFile(QStringLiteral("all.rtf"))).startsWith("{\\rtf"));
    EXPECT_FALSE(window().document().isChanged());

    doc().setSelStart(0);
    click(ToolId::SaveSelection);
    EXPECT_EQ(prompts.texts(), QStringList({"请先刷黑要保存的内容再保存!"}));

    doc().setSelLength(1);
    prompts.chooseFiles({workFile(QStringLiteral("part.txt"))}, 3);
    click(ToolId::SaveSelection);
    EXPECT_EQ(readBytes(workFile(QStringLiteral("part.txt"))), Cp936::encode(u"全"));
    EXPECT_EQ(window().document().scratch().Text(), "");
}

TEST_F(WindowCommandsTest, InsertingATextFileKeepsTheSaveTarget)
{
    const QString inserted = workFile(QStringLiteral("insert.txt"));
    writeBytes(inserted, Cp936::encode(u"插入的"));
    window().document().setFile(workFile(QStringLiteral("mine.txt")), QStringLiteral("mine.txt"));
    doc().setText(QStringLiteral("甲乙"));
    doc().setSelStart(1);
    prompts.chooseFiles({inserted}, 1);
    click(ToolId::InsertText);
    EXPECT_EQ(doc().Text(), "甲插入的乙");
    EXPECT_EQ(OfferedFileName(window().context()), workFile(QStringLiteral("mine.txt")));
    EXPECT_EQ(prompts.fileDialogs[0].title, "插入文本文件");

    prompts.chooseFiles({workFile(QStringLiteral("missing.txt"))}, 1);
    click(ToolId::InsertText);
    EXPECT_EQ(prompts.texts(), QStringList({"文件访问错误!"}));
}

TEST_F(WindowCommandsTest, BatchCommands)
{
    OpenedUrls shell;
    const QString a = workFile(QStringLiteral("a.txt")), b = workFile(QStringLiteral("b.txt"));
    writeBytes(a, "a");
    writeBytes(b, "b");
    prompts.chooseFiles({a, b}, 1);
    click(ToolId::BatchImport);
    EXPECT_TRUE(window().bar().band(BandId::FileList).Visible());
    EXPECT_TRUE(viewMark(ToolId::ViewFileList).Checked());
    EXPECT_EQ(window().fileListPanel().list(0).count(), 2);

    click(ToolId::BatchDrop);
    click(ToolId::BatchDrop);
    EXPECT_EQ(doc().OLEDropMode(), DropMode::Manual);
    EXPECT_TRUE(window().bar().tool(BandId::Toolbar, ToolId::BatchDrop).Checked());
    EXPECT_EQ(shell.urls.size(), 1); // the file manager opens once a run
}

TEST_F(WindowCommandsTest, LinksAndExit)
{
    OpenedUrls shell;
    click(ToolId::Mail);
    click(ToolId::HomePage);
    ASSERT_EQ(shell.urls.size(), 2);
    EXPECT_EQ(shell.urls[0].scheme(), "mailto");
    click(ToolId::Exit);
    EXPECT_FALSE(window().isVisible());
}
