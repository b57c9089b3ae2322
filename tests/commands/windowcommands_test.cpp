// The commands that hand their work to the main window's procedures, driven as a user does.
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
    Tool viewMark(const char* tool)
    {
        return window().bar().Bands(QStringLiteral("pop视图")).Tools(QString::fromUtf8(tool));
    }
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
    for (auto [tool, alignment] : {std::pair{"tCenter", ParagraphAlignment::Centre}, {"tRight", ParagraphAlignment::Right},
                                   {"tLeft", ParagraphAlignment::Left}}) {
        click(QString::fromUtf8(tool));
        EXPECT_EQ(doc().SelAlignment(), std::optional(alignment)) << tool;
    }
}

TEST_F(WindowCommandsTest, ViewSwitchesFollowTheirMarks)
{
    click(QStringLiteral("转换栏2"));
    EXPECT_FALSE(viewMark("转换栏2").Checked());
    EXPECT_FALSE(window().bar().Bands(QStringLiteral("转换栏2")).Visible());
    click(QStringLiteral("转换栏2"));
    EXPECT_TRUE(window().bar().Bands(QStringLiteral("转换栏2")).Visible());
    // The mark, not the band, decides which way the switch goes.
    window().bar().Bands(QStringLiteral("标尺")).setVisible(false);
    click(QStringLiteral("标尺栏"));
    EXPECT_FALSE(viewMark("标尺栏").Checked());
    EXPECT_FALSE(window().bar().Bands(QStringLiteral("标尺")).Visible());
}

TEST_F(WindowCommandsTest, PaperSizeModesFromTheMenu)
{
    const Band aux = window().bar().Bands(QStringLiteral("pop辅助"));
    click(QStringLiteral("按纸张尺寸编辑"));
    EXPECT_TRUE(aux.Tools(QStringLiteral("按纸张尺寸编辑")).Checked());
    click(QStringLiteral("按纸张净尺寸编辑"));
    EXPECT_FALSE(aux.Tools(QStringLiteral("按纸张尺寸编辑")).Checked());
    EXPECT_TRUE(aux.Tools(QStringLiteral("按纸张净尺寸编辑")).Checked());
}

TEST_F(WindowCommandsTest, SavingAnUntitledDocument)
{
    doc().setText(QStringLiteral("新的文字"));
    prompts.cancelFileDialog();
    click(QStringLiteral("tSave"));
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].fileName, QDir::current().filePath(QStringLiteral("新文件.txt")));
    // Nothing was written: the document stays untitled and changed, and the next save asks again.
    EXPECT_TRUE(window().document().isChanged());
    EXPECT_FALSE(QFile::exists(workFile(QStringLiteral("新文件.txt"))));

    const QString path = workFile(QStringLiteral("doc.txt"));
    prompts.chooseFiles({path}, 1);
    click(QStringLiteral("tSave"));
    EXPECT_EQ(readBytes(path), Cp936::encode(u"新的文字"));
    EXPECT_EQ(window().document().file().path, path);

    doc().setText(QStringLiteral("改过的文字"));
    click(QStringLiteral("tSave")); // titled now: no dialog
    EXPECT_EQ(prompts.fileDialogs.size(), 2);
    EXPECT_EQ(readBytes(path), Cp936::encode(u"改过的文字"));
    EXPECT_FALSE(window().document().isChanged());
    EXPECT_EQ(window().windowTitle(), "doc.txt——墨舟3.0");
}

TEST_F(WindowCommandsTest, SaveAsAndSaveSelection)
{
    doc().setText(QStringLiteral("全文"));
    prompts.chooseFiles({workFile(QStringLiteral("all"))}, 2);
    click(QStringLiteral("tsaveas"));
    EXPECT_TRUE(readBytes(workFile(QStringLiteral("all.rtf"))).startsWith("{\\rtf"));
    EXPECT_EQ(window().document().file().changeCount, 1);

    doc().setSelStart(0);
    click(QStringLiteral("选择性保存"));
    EXPECT_EQ(prompts.texts(), QStringList({"请先刷黑要保存的内容再保存!"}));

    doc().setSelLength(1);
    prompts.chooseFiles({workFile(QStringLiteral("part.txt"))}, 3);
    click(QStringLiteral("选择性保存"));
    EXPECT_EQ(readBytes(workFile(QStringLiteral("part.txt"))), Cp936::encode(u"全"));
    EXPECT_EQ(window().document().scratch().Text(), "");
}

TEST_F(WindowCommandsTest, InsertingATextFileKeepsTheSaveTarget)
{
    const QString inserted = workFile(QStringLiteral("insert.txt"));
    writeBytes(inserted, Cp936::encode(u"插入的"));
    window().commonDialog().FileName = workFile(QStringLiteral("mine.txt"));
    doc().setText(QStringLiteral("甲乙"));
    doc().setSelStart(1);
    prompts.chooseFiles({inserted}, 1);
    click(QStringLiteral("插入文本"));
    EXPECT_EQ(doc().Text(), "甲插入的乙");
    EXPECT_EQ(window().commonDialog().FileName, workFile(QStringLiteral("mine.txt")));
    EXPECT_EQ(prompts.fileDialogs[0].title, "插入文本文件");

    prompts.chooseFiles({workFile(QStringLiteral("missing.txt"))}, 1);
    click(QStringLiteral("插入文本"));
    EXPECT_EQ(prompts.texts(), QStringList({"文件访问错误!"}));
}

TEST_F(WindowCommandsTest, BatchCommands)
{
    OpenedUrls shell;
    const QString a = workFile(QStringLiteral("a.txt")), b = workFile(QStringLiteral("b.txt"));
    writeBytes(a, "a");
    writeBytes(b, "b");
    prompts.chooseFiles({a, b}, 1);
    click(QStringLiteral("批量导入"));
    EXPECT_TRUE(window().bar().Bands(QStringLiteral("文件列表")).Visible());
    EXPECT_TRUE(viewMark("文件列表").Checked());
    EXPECT_EQ(window().fileListPanel().list(0).count(), 2);

    click(QStringLiteral("批量拖放"));
    click(QStringLiteral("批量拖放"));
    EXPECT_EQ(doc().OLEDropMode(), DropMode::Manual);
    EXPECT_TRUE(window().bar().Bands(QStringLiteral("工具栏")).Tools(QStringLiteral("批量拖放")).Checked());
    EXPECT_EQ(shell.urls.size(), 1); // the file manager opens once a run
}

TEST_F(WindowCommandsTest, LinksAndExit)
{
    OpenedUrls shell;
    click(QStringLiteral("我的邮箱"));
    click(QStringLiteral("我的主页"));
    ASSERT_EQ(shell.urls.size(), 2);
    EXPECT_EQ(shell.urls[0].scheme(), "mailto");
    click(QStringLiteral("texit"));
    EXPECT_FALSE(window().isVisible());
}
