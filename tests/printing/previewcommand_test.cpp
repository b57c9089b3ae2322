#include "app/documentarea.h"
#include "platform/activebar.h"
#include "printing/pagesetupwindow.h"
#include "printing/previewwindow.h"
#include "support/cupspdf.h"
#include "support/eventloop.h"
#include "support/mainwindowtest.h"
#include "support/pagination.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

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

// A first run, with no page.dat and no page setup yet: the preview shows the paper the program
// prints on, the default printer's default paper, with the margins of a first run (the queue
// reports none of its own: 20 mm), as the page setup and the paper modes show them; and its 打印
// prints the page on view there, inside those margins, as a job named after the document.
TEST_F(PreviewCommandTest, OnAFirstRunThePreviewShowsAndPrintsThePrintersDefaultPaperWithinMargins)
{
    if (!cupspdf::queueIsTheFirstChoice())
        GTEST_SKIP() << "the program starts on another printer than " << cupspdf::Queue.toStdString();
    const QSize paper = cupspdf::defaultMediaMm();
    ASSERT_FALSE(paper.isEmpty()) << "CUPS's own word on the queue's default paper";
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    QString text;
    for (int paragraph = 1; paragraph <= 150; ++paragraph)
        text += QStringLiteral("首次预览%1第%2段：打印预览所见的这一页。\r\n").arg(stamp).arg(paragraph);
    const QString name = QStringLiteral("first%1.txt").arg(stamp);
    writeBytes(workFile(name), text.toUtf8());
    ASSERT_FALSE(QFile::exists(workFile("page.dat")));
    openWindow(workFile(name));

    click(ToolId::Preview);
    PreviewWindow* shown = preview();
    ASSERT_NE(shown, nullptr);
    ASSERT_GT(shown->pageCount(), 1);
    const auto pane = [&](PreviewTool id) { return shown->bar().tool(id).Caption(); };
    EXPECT_TRUE(pane(PreviewTool::Paper).endsWith(QStringLiteral(" 竖放")));
    EXPECT_NE(pane(PreviewTool::Paper), QStringLiteral(" 竖放")) << "the paper's name";
    EXPECT_EQ(pane(PreviewTool::Length), QStringLiteral(" 长%1毫米").arg(paper.height()));
    EXPECT_EQ(pane(PreviewTool::Width), QStringLiteral("宽%1毫米").arg(paper.width()));
    EXPECT_EQ(QStringList({pane(PreviewTool::TopMargin), pane(PreviewTool::BottomMargin), pane(PreviewTool::LeftMargin),
                           pane(PreviewTool::RightMargin)}),
              QStringList({"上20毫米", "下20毫米", "左20毫米", "右20毫米"}));

    shown->bar().click(PreviewTool::Print);
    EXPECT_EQ(prompts.texts(), QStringList());
    const QString pdf = cupspdf::awaitPdfNamed(QStringLiteral("first") + stamp);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF named after the document in " << cupspdf::Folder.toStdString();
    EXPECT_TRUE(cupspdf::run("pdfinfo", {pdf}).contains(QStringLiteral("Pages:           1\n")));
    const QSizeF points = cupspdf::pageSize(pdf);
    EXPECT_NEAR(points.width() * 25.4 / 72, paper.width(), 1);
    EXPECT_NEAR(points.height() * 25.4 / 72, paper.height(), 1);
    const QString printed = cupspdf::withoutBlanks(cupspdf::run("pdftotext", {pdf, "-"}));
    EXPECT_TRUE(printed.startsWith(QStringLiteral("首次预览%1第1段").arg(stamp)));
    EXPECT_FALSE(printed.contains(QStringLiteral("第150段"))) << "the page on view alone";
    EXPECT_TRUE(cupspdf::textStandsAtMargins(pdf, 20));

    // The page setup shows the same margins, and so do the paper modes.
    click(ToolId::PageSetup);
    auto* setup = static_cast<PageSetupWindow*>(window().toolWindow(ToolWindow::PageSetup));
    ASSERT_NE(setup, nullptr);
    for (MarginSide side : {LeftMargin, RightMargin, TopMargin, BottomMargin})
        EXPECT_EQ(setup->marginBox(side).text(), QStringLiteral("20")) << side;
    setup->cancelButton().click();
    click(ToolId::PaperMode);
    const std::pair<MarginSide, const char*> tips[] = {{LeftMargin, "左边距20毫米"}, {RightMargin, "右边距20毫米"}};
    for (const auto& [side, tip] : tips) {
        window().documentArea().markerHovered(side);
        EXPECT_EQ(window().documentArea().marginMarker(side, TopMarker).toolTip(), QString::fromUtf8(tip));
    }
}
