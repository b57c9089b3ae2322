#include "platform/activebar.h"
#include "printing/previewwindow.h"
#include "support/eventloop.h"
#include "support/mainwindowtest.h"
#include "support/pagination.h"

#include <QApplication>
#include <QFrame>

namespace {

class PreviewCommandTest : public MainWindowTest {
protected:
    PreviewWindow* preview() { return static_cast<PreviewWindow*>(window().toolWindow(ToolWindow::Preview)); }
};

} // namespace

TEST_F(PreviewCommandTest, PreviewsTheDocumentInOneWindowWithTheMarginsOfThePaperMode)
{
    // Wide margins, so that margins taken twice would show in the page count.
    writeBytes(workFile("page.dat"), "60,60,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
    MainWindow& w = openWindow();
    w.editor().setText(pagination::chineseText(60).replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));

    click(ToolId::Preview);
    PreviewWindow* first = preview();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    const int pages = first->pageCount();
    EXPECT_GT(pages, 2);
    EXPECT_EQ(first->bar().tool(PreviewTool::PageCount).Text(), QStringLiteral("共%1页").arg(pages));
    EXPECT_EQ(first->bar().tool(PreviewTool::Paper).Caption(), "A4 竖放");

    // On the full paper width the margins are the paragraphs' indents: the same pages, in the
    // same window.
    w.documentArea().toggle(PaperMode::Paper);
    click(ToolId::Preview);
    EXPECT_EQ(preview(), first);
    EXPECT_EQ(first->pageCount(), pages);

    first->bar().click(PreviewTool::Close);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(preview(), nullptr);
}

// The preview of a long document is made in steps: the window goes on painting meanwhile, with the
// strip filling, and the pages are all there at the end.
TEST_F(PreviewCommandTest, ALongDocumentIsPreviewedWhileTheWindowGoesOn)
{
    MainWindow& w = openWindow();
    w.editor().setText(pagination::chineseText(1500).replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
    EXPECT_TRUE(eventLoopTurnsDuring([&] { click(ToolId::Preview); }));
    EXPECT_GT(preview()->pageCount(), 50);
    const QFrame& strip = w.documentArea().progressFrame();
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.findChild<QWidget*>()->width(), strip.width());
}
