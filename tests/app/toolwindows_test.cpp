/*
 * Checks through the main window that each tool command shows a single top-level window: running
 * the command again gives back the same window, and once a closed window is deleted its lookup
 * returns null and the next run makes a new one. The page setup window is shared by printing and
 * page setup, and its print button shows only when printing opened it.
 */
#include "printing/pagesetupwindow.h"
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QPushButton>

namespace {
class ToolWindowsTest : public MainWindowTest {};
} // namespace

TEST_F(ToolWindowsTest, EachToolWindowHasOneInstanceUntilItCloses)
{
    const std::pair<ToolId, ToolWindow> rows[] = {// clang-format off
        {ToolId::InsertArtText, ToolWindow::ArtText}, {ToolId::InsertSymbol, ToolWindow::Symbols},
        {ToolId::SpeechSettings, ToolWindow::SpeechSettings}, {ToolId::About, ToolWindow::About}, {ToolId::LineSpacing, ToolWindow::LineSpacing},
                                                  // clang-format on
                                                  {ToolId::Help, ToolWindow::Help}};
    MainWindow& w = openWindow();
    for (const auto& [tool, kind] : rows) {
        SCOPED_TRACE(testing::Message() << tool);
        w.runCommand(tool);
        QWidget* first = w.toolWindow(kind);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->parentWidget(), nullptr); // modeless, without an owner
        w.runCommand(tool);
        // A second run of the command must give back the same window rather than open another.
        EXPECT_EQ(w.toolWindow(kind), first);
        first->close();
        // Delivers pending deferred deletions so the closed window is destroyed before the null
        // check below, which depends on it being gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.toolWindow(kind), nullptr);
        w.runCommand(tool);
        EXPECT_NE(w.toolWindow(kind), nullptr);
    }
}

TEST_F(ToolWindowsTest, PageSetupShowsItsPrintButtonOnlyForPrinting)
{
    MainWindow& w = openWindow();
    w.runCommand(ToolId::Print);
    auto* window = static_cast<PageSetupWindow*>(w.toolWindow(ToolWindow::PageSetup));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->printButton().isVisible());
    // Page setup takes over the window that printing opened and hides its print button.
    w.runCommand(ToolId::PageSetup);
    EXPECT_EQ(w.toolWindow(ToolWindow::PageSetup), window);
    EXPECT_FALSE(window->printButton().isVisible());
    window->close();
}
