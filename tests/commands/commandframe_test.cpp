// The frame every tool's command runs in, on a document without a window.
#include "support/commandtest.h"

namespace {

class CommandFrameTest : public CommandTest {};

} // namespace

// The 内码 pane is blanked by the frame for the tools whose row says so, before their command:
// 打印 blanks it, 设置 opens the same window and leaves it.
TEST_F(CommandFrameTest, TheRowSaysWhetherTheEncodingPaneIsBlankedFirst)
{
    const QString shown = QStringLiteral("文本内码: GBK");
    document.setEncoding(shown);
    run(ToolId::PageSetup);
    EXPECT_EQ(pane(), shown);
    run(ToolId::Print);
    EXPECT_EQ(pane(), QString());
    EXPECT_EQ(toolWindows.shown, QList<ToolWindow>({ToolWindow::PageSetup, ToolWindow::PageSetup}));
}
