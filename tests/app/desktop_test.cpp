// What a Chinese user meets first: Chinese standard buttons, the desktop's icons for standard
// actions, file-dialog filters shown once, separators without text.
#include "support/mainwindowtest.h"

#include "platform/prompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

namespace {
class DesktopTest : public MainWindowTest {};
} // namespace

TEST_F(DesktopTest, MessageBoxButtonsReadChinese)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Only the start of each button text is checked, so anything the button shows after the
    // Chinese word does not fail the test.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(u"是"));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(u"否"));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(u"取消"));
}

// Separators in the File menu carry no text, and no entry shows the tool name 分割4 in place of a
// label.
TEST_F(DesktopTest, FileMenuShowsNoToolNameAsText)
{
    // Four paths are written to the program's "text" file so that the menu holds its recent
    // entries, with the separator that is shown alongside them.
    writeBytes(programFile("text"), "/tmp/1.txt\r\n/tmp/2.txt\r\n/tmp/3.txt\r\n/tmp/4.txt\r\n");
    MainWindow& w = openWindow();
    auto* menu = qobject_cast<QMenu*>(w.bar().band(BandId::FileMenu).widget());
    ASSERT_NE(menu, nullptr);
    int separators = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            ++separators;
            EXPECT_TRUE(action->text().isEmpty());
        }
        // Every action is checked, separator or not, so the name cannot show up on a plain entry
        // either.
        EXPECT_NE(action->text(), "分割4");
    }
    EXPECT_EQ(separators, 4); // 分割4 among them, shown with the recent entries
}

TEST_F(DesktopTest, StandardActionsShowTheThemeIcons)
{
    const std::pair<ToolId, const char*> rows[] = {// clang-format off
        {ToolId::New, "document-new"},   {ToolId::Open, "document-open"},     {ToolId::Save, "document-save"},
        {ToolId::Print, "document-print"}, {ToolId::Undo, "edit-undo"},       {ToolId::Redo, "edit-redo"},
        {ToolId::Cut, "edit-cut"},       {ToolId::Copy, "edit-copy"},         {ToolId::Paste, "edit-paste"},
        {ToolId::Find, "edit-find"},       {ToolId::Bold, "format-text-bold"}, {ToolId::AlignLeft, "format-justify-left"},
                                                   // clang-format on
                                                   {ToolId::Centre, "format-justify-center"},
                                                   {ToolId::AlignRight, "format-justify-right"}};
    MainWindow& w = openWindow();
    for (const auto& [tool, theme] : rows) {
        // Failures inside the loop are labelled with the tool they belong to.
        SCOPED_TRACE(testing::Message() << tool);
        // The theme is checked first, so a missing icon in the desktop theme fails here and is not
        // mistaken for a wrong icon on the button.
        EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(theme)));
        auto* button = qobject_cast<QToolButton*>(w.bar().tool(tool).widget());
        // An ASSERT failure returns from the whole test, so any later rows go unchecked once a
        // tool has no QToolButton.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->icon().name(), QString::fromLatin1(theme));
    }
}

TEST(FileDialogFilters, EachTypeShowsOnceWithItsPatterns)
{
    // The input holds name|pattern pairs ending in a bar; a name that already shows its pattern in
    // brackets, such as 文本文件(*.txt), goes through as it is.
    EXPECT_EQ(fileDialogNameFilters(QStringLiteral("文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|")),
              QStringList({"文本文件(*.txt)", "RTF文档(*.rtf)", "所有文件(*.*)"}));
    // A name with no bracketed pattern gets its pattern appended after a space, so bmp文件 with
    // *.bmp becomes "bmp文件 (*.bmp)".
    EXPECT_EQ(fileDialogNameFilters(QStringLiteral("bmp文件|*.bmp|jpg文件|*.jpg|")),
              QStringList({"bmp文件 (*.bmp)", "jpg文件 (*.jpg)"}));
    // A name that lists its patterns otherwise shows them once, as the dialog reads them.
    EXPECT_EQ(fileDialogNameFilters(QStringLiteral("Html文件(*.htm,*.html)|*.htm;*.html|"
                                                   "VB文件(*.vbp,*.frm,*.bas,*.cls)|*.vbp;*.frm;*.bas;*.cls|"
                                                   "Word文本(*.doc)|*.rtf|")),
              QStringList({"Html文件(*.htm *.html)", "VB文件(*.vbp *.frm *.bas *.cls)", "Word文本(*.doc) (*.rtf)"}));
}
