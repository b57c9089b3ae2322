/*
 * Tests PreviewWindow on its own, with no main window. The fixture sets portrait paper in twips,
 * keeps a MemoryPrinter, and open() builds a Chinese test document of a given number of
 * paragraphs, shows it in a 1000×800 window and previews it with 25 mm margins. Tests act through
 * the window's tool bar (page box, page steps, zoom box, print), mouse and wheel events and
 * activation events. They read back the page index, zoom percent, status pane captions, widget
 * geometry and the printer's recorded jobs. Printed pages are compared image for image with
 * PrintRichText on the same document and margins.
 */
#include "platform/activebar.h"
#include "platform/memoryprinter.h"
#include "printing/pagemodel.h"
#include "printing/previewwindow.h"
#include "support/pagination.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace pagination;

namespace {

constexpr int Margin = 1417; // 25 mm

class PreviewWindowTest : public ::testing::Test {
protected:
    // The portrait paper, in twips, that open() previews unless a test resets page.
    void SetUp() override
    {
        page.paperWidthTwips = 11907;
        page.paperLengthTwips = 16839;
        page.orientation = PageOrientation::Portrait;
    }

    // Each call replaces both the document and the window, destroying the earlier window. The on
    // argument picks another printer; without it the fixture's printer is used.
    PreviewWindow& open(int paragraphs, Printer* on = nullptr)
    {
        document_ = chineseDocument(chineseText(paragraphs));
        window_ = std::make_unique<PreviewWindow>(on ? *on : printer, page);
        window_->resize(1000, 800);
        window_->show();
        window_->preview(*document_, Margin, Margin, Margin, Margin);
        return *window_;
    }
    PreviewWindow& window() { return *window_; }
    Tool tool(PreviewTool id) { return window_->bar().tool(id); }
    QString pageBox() { return tool(PreviewTool::PageBox).Text(); }
    void click(PreviewTool id) { window_->bar().click(id); }
    int zoomIndex() { return qobject_cast<QComboBox*>(tool(PreviewTool::ZoomBox).widget())->currentIndex(); }

    // printer, page and prompts are declared before window_, and members are destroyed in reverse
    // order, so the window goes before the printer and settings it was given.
    MemoryPrinter printer;
    PageSettings page;
    ScriptedPrompts prompts;

private:
    std::unique_ptr<QTextDocument> document_;
    std::unique_ptr<PreviewWindow> window_;
};

// The page box's expected item list, "1" to "n"; it is empty when n is below 1.
QStringList numbersTo(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

TEST_F(PreviewWindowTest, OpensOnPageOneWithThePageCountAndList)
{
    struct Case {
        int paragraphs;
        int pages;
    };
    // An empty document gives one blank page.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{120, 0}}) {
        SCOPED_TRACE(c.paragraphs);
        PreviewWindow& preview = open(c.paragraphs);
        // A pages of 0 takes the window's own count, for the 120-paragraph document whose length
        // comes from layout.
        const int pages = c.pages ? c.pages : preview.pageCount();
        EXPECT_EQ(preview.pageCount(), pages);
        EXPECT_EQ(tool(PreviewTool::PageCount).Text(), QStringLiteral("共%1页").arg(pages));
        EXPECT_EQ(pageBox(), "1");
        EXPECT_EQ(tool(PreviewTool::PageBox).items(), numbersTo(pages));
        EXPECT_EQ(preview.pageIndex(), 0);
        EXPECT_EQ(preview.zoomPercent(), 100);
        EXPECT_EQ(tool(PreviewTool::ZoomBox).Text(), "100%");
        EXPECT_EQ(preview.shownPage().size(), QSize(794, 1123));
        EXPECT_EQ(window().windowTitle(), "打印预览");
    }
}

TEST_F(PreviewWindowTest, PageToolsStepFromThePageBoxAndTypedPagesShow)
{
    PreviewWindow& preview = open(120);
    const int n = preview.pageCount();
    ASSERT_GE(n, 5);
    const QString last = QString::number(n);
    struct Case {
        QString boxText;
        std::optional<PreviewTool> tool; // none: the text typed
        int pageShown; // from 1; 0: the page before stays
        QString boxAfter;
    };
    // The step tools count from the number in the box, read from its leading digits ("2.5" as 2,
    // "3abc" as 3), not from the page shown. A step past either end, or text with no number,
    // leaves page 5 and the box as typed. Typed text shows its page but is never rewritten, while
    // a step writes the new page number into the box.
    const Case cases[] = {
        // clang-format off
        {"3", PreviewTool::NextPage, 4, "4"},          {last, PreviewTool::NextPage, 0, last},   {"1", PreviewTool::PreviousPage, 0, "1"},
        {"3", PreviewTool::PreviousPage, 2, "2"},          {"2.5", PreviewTool::NextPage, 3, "3"}, {"abc", PreviewTool::NextPage, 0, "abc"},
        {"2.5", std::nullopt, 2, "2.5"},       {"3abc", std::nullopt, 3, "3abc"}, {"", std::nullopt, 0, ""},
        {"0", std::nullopt, 0, "0"},           {QString::number(n + 1), std::nullopt, 0, QString::number(n + 1)},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.boxText
                      + (c.tool == PreviewTool::NextPage           ? QStringLiteral(" 下一页")
                             : c.tool == PreviewTool::PreviousPage ? QStringLiteral(" 上一页")
                                                                   : QStringLiteral(" typed")))
                         .toStdString());
        // Each case starts from page 5, shown by typing it, so a pageShown of 0 means that page
        // stayed.
        preview.activate();
        tool(PreviewTool::PageBox).setText("5");
        preview.textChange(tool(PreviewTool::PageBox));
        tool(PreviewTool::PageBox).setText(c.boxText);
        if (c.tool)
            click(*c.tool);
        else
            preview.textChange(tool(PreviewTool::PageBox));
        EXPECT_EQ(preview.pageIndex() + 1, c.pageShown ? c.pageShown : 5);
        EXPECT_EQ(pageBox(), c.boxAfter);
    }
}

TEST_F(PreviewWindowTest, ZoomStepsStayPairedWithTheZoomList)
{
    PreviewWindow& preview = open(20);
    // The zoom list runs down from 200% at index 0 in steps of 10, so 100% is index 10 and 10% is
    // index 19. The eleventh zoom-in stays at 200%.
    for (int k = 1; k <= 11; ++k) {
        click(PreviewTool::ZoomIn);
        const int steps = std::min(k, 10); // nothing beyond 200%
        EXPECT_EQ(zoomIndex(), 10 - steps);
        EXPECT_EQ(preview.zoomPercent(), 100 + 10 * steps);
    }
    // At 200% the width is 1588, twice 794, but the height is 2245, one less than twice 1123. The
    // height is therefore worked out from the scaled paper, not by doubling the 100% pixels.
    EXPECT_EQ(preview.shownPage().size(), QSize(1588, 2245));
    // A right click zooms out, a middle click does nothing, down to 10%.
    for (int k = 1; k <= 20; ++k)
        QTest::mouseClick(&preview.pageView(), Qt::RightButton);
    EXPECT_EQ(zoomIndex(), 19);
    EXPECT_EQ(preview.zoomPercent(), 10);
    QTest::mouseClick(&preview.pageView(), Qt::MiddleButton);
    EXPECT_EQ(preview.zoomPercent(), 10);
    // A left click zooms in one step, from 10% to 20%.
    QTest::mouseClick(&preview.pageView(), Qt::LeftButton);
    EXPECT_EQ(preview.zoomPercent(), 20);
    EXPECT_EQ(tool(PreviewTool::ZoomBox).Text(), "20%");

    // Choosing an entry zooms and centres the page.
    auto* zoomBox = qobject_cast<QComboBox*>(tool(PreviewTool::ZoomBox).widget());
    // Index 15 is 50%, where 794 and 1123 halve to 397 and 561.
    zoomBox->setCurrentIndex(15);
    preview.comboSelChange(tool(PreviewTool::ZoomBox));
    EXPECT_EQ(preview.zoomPercent(), 50);
    const QSize room = preview.viewport().size();
    EXPECT_EQ(preview.pageView().geometry(),
              QRect(QPoint((room.width() - 397) / 2, (room.height() - 561) / 2), QSize(397, 561)));
    // A page that fits the viewport needs neither bar.
    EXPECT_FALSE(preview.horizontalBar().isVisibleTo(&preview));
    EXPECT_FALSE(preview.verticalBar().isVisibleTo(&preview));
}

TEST_F(PreviewWindowTest, ScrollBarsShowForAPageLargerThanTheViewport)
{
    PreviewWindow& preview = open(20);
    preview.resize(1200, 700);
    QApplication::processEvents();
    const QSize room = preview.viewport().size();
    // A 700-high window leaves less room than the page's 1123 pixels but more than its 794 width,
    // so only the vertical bar shows.
    ASSERT_LT(room.height(), 1123);
    ASSERT_GT(room.width(), 794);
    preview.activate();
    EXPECT_TRUE(preview.verticalBar().isVisibleTo(&preview));
    EXPECT_FALSE(preview.horizontalBar().isVisibleTo(&preview));
    // The range is the page's overhang plus 17 pixels, and the page moves up by the bar's value.
    EXPECT_EQ(preview.verticalBar().maximum(), 1123 - room.height() + 17);
    EXPECT_EQ(preview.pageView().y(), 0);
    preview.verticalBar().setValue(preview.verticalBar().maximum());
    EXPECT_EQ(preview.pageView().y(), -preview.verticalBar().maximum());
}

namespace {

// The vertical bar's trough and thumb as the style draws them, down the bar.
struct Thumb {
    double top; // of the trough's length, 0 at its top
    double length; // of the trough's length
};

Thumb thumbOf(const QScrollBar& bar)
{
    // A subclass only to reach the protected initStyleOption, so the option matches what the bar
    // paints.
    struct Drawn : QScrollBar {
        using QScrollBar::initStyleOption;
    };
    QStyleOptionSlider option;
    static_cast<const Drawn&>(bar).initStyleOption(&option);
    const QStyle* style = bar.style();
    const QRect trough = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
    const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
    // Both are fractions of the groove's height: a thumb at the groove's top gives 0, and one
    // reaching its bottom gives top+length of 1.
    return {double(thumb.top() - trough.top()) / trough.height(), double(thumb.height()) / trough.height()};
}

void turnWheel(QWidget& target, int notches)
{
    // Sends the event straight to target at its centre. 120 is one notch of angle delta, and
    // negative notches turn the wheel towards the user, which scrolls down.
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QWheelEvent wheel(at, target.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
}

} // namespace

// The vertical bar goes with the view as scroll bars do: its thumb at the top of the trough while
// the page's top is in view, as long as the part in view is of the page, lower as the view goes
// down; and the wheel scrolls the page a few lines a notch, over the page or over the bar.
TEST_F(PreviewWindowTest, TheScrollBarFollowsTheViewAndTheWheelScrolls)
{
    PreviewWindow& preview = open(20);
    preview.resize(1200, 700);
    QApplication::processEvents();
    preview.activate();
    QScrollBar& bar = preview.verticalBar();
    ASSERT_TRUE(bar.isVisibleTo(&preview));
    // The share of the page the viewport shows, which the thumb's length should match.
    const double inView = double(preview.viewport().contentsRect().height()) / preview.pageView().height();
    const auto pageTopInView = [&] { return -preview.pageView().y(); };

    Thumb thumb = thumbOf(bar);
    EXPECT_EQ(pageTopInView(), 0);
    EXPECT_NEAR(thumb.top, 0, 0.01);
    EXPECT_NEAR(thumb.length, inView, 0.05);

    // One notch down moves the page by more than 20 pixels but less than the whole range, and the
    // bar's value follows it.
    turnWheel(preview.pageView(), -1);
    const int notch = pageTopInView();
    EXPECT_GT(notch, 20);
    EXPECT_LT(notch, bar.maximum()) << "a notch scrolls a few lines, not the whole page";
    EXPECT_EQ(bar.value(), notch);
    EXPECT_GT(thumbOf(bar).top, thumb.top);
    // A notch over the bar scrolls by the same amount, and five notches up over the viewport stop
    // at the top.
    turnWheel(bar, -1);
    EXPECT_EQ(pageTopInView(), 2 * notch);
    turnWheel(preview.viewport(), 5);
    EXPECT_EQ(pageTopInView(), 0);
    EXPECT_EQ(bar.value(), 0);

    bar.setValue(bar.maximum());
    thumb = thumbOf(bar);
    // At the bottom the thumb reaches the end of the groove.
    EXPECT_NEAR(thumb.top + thumb.length, 1, 0.01);
    // A zoom shows the page from its top again, and the thumb goes with it.
    click(PreviewTool::ZoomIn);
    EXPECT_EQ(pageTopInView(), 0);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_NEAR(thumbOf(bar).top, 0, 0.01);
}

// The wheel goes on past the bottom of a page to the top of the next one, as 下一页 does, and back
// past the top of a page to the bottom of the one before; past the last page it stays. A page
// that the view shows whole turns at every notch.
TEST_F(PreviewWindowTest, TheWheelGoesOnFromPageToPage)
{
    PreviewWindow& preview = open(60);
    preview.resize(1200, 700);
    QApplication::processEvents();
    preview.activate();
    const int pages = preview.pageCount();
    ASSERT_GE(pages, 3);
    QScrollBar& bar = preview.verticalBar();
    ASSERT_TRUE(bar.isVisibleTo(&preview));
    // Scrolls to the bottom of page 1, capped at 100 notches in case the bar never reaches its
    // maximum.
    for (int notches = 0; bar.value() < bar.maximum() && notches < 100; ++notches)
        turnWheel(preview.pageView(), -1);
    ASSERT_EQ(preview.pageIndex(), 0) << "the wheel scrolls down page 1 first";

    // The next notch down turns to page 2, shown from its top, and one notch up goes back to page
    // 1 at its bottom.
    turnWheel(preview.pageView(), -1);
    EXPECT_EQ(preview.pageIndex(), 1);
    EXPECT_EQ(pageBox(), "2");
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(preview.pageView().y(), 0);
    turnWheel(preview.pageView(), 1);
    EXPECT_EQ(preview.pageIndex(), 0);
    EXPECT_EQ(pageBox(), "1");
    EXPECT_EQ(bar.value(), bar.maximum());

    // On the last page, at its bottom, a notch down changes nothing.
    tool(PreviewTool::PageBox).setText(QString::number(pages));
    preview.textChange(tool(PreviewTool::PageBox));
    bar.setValue(bar.maximum());
    turnWheel(preview.pageView(), -1);
    EXPECT_EQ(preview.pageIndex(), pages - 1);
    EXPECT_EQ(bar.value(), bar.maximum());

    preview.activate();
    // Zooms out until the whole page fits; then each notch turns a page either way.
    while (bar.isVisibleTo(&preview))
        click(PreviewTool::ZoomOut);
    turnWheel(preview.viewport(), -1);
    EXPECT_EQ(preview.pageIndex(), 1);
    turnWheel(preview.viewport(), 1);
    EXPECT_EQ(preview.pageIndex(), 0);
}

TEST_F(PreviewWindowTest, StatusPanesShowThePageModelReadFromPageDat)
{
    QTemporaryDir folder;
    const QString pageFile = folder.filePath("page.dat");
    struct Case {
        PageOrientation orientation; // unset: no page.dat
        QString paper, length, width;
    };
    const Case cases[] = {
        // A first run shows the paper the printer has in force, its default, as the page setup
        // would open on it.
        {PageOrientation::Unset, "A4 竖放", " 长297毫米", "宽210毫米"},
        {PageOrientation::Portrait, "A4 竖放", " 长297毫米", "宽210毫米"},
        {PageOrientation::Landscape, "A4 横放", " 长210毫米", "宽297毫米"},
    };
    for (const Case& c : cases) {
        // For Unset no page.dat is saved and load reads a missing file; the margin panes then show
        // 0.
        const bool saved = c.orientation != PageOrientation::Unset;
        SCOPED_TRACE(int(c.orientation));
        page = {};
        if (saved) {
            page.paperName = "A4";
            page.paperLengthMm = 297;
            page.paperWidthMm = 210;
            page.orientation = c.orientation;
            page.marginsMm.top = 25;
            page.marginsMm.bottom = 20;
            page.marginsMm.left = 30;
            // A negative margin is kept through save and load and shown as it is.
            page.marginsMm.right = -5;
            ASSERT_TRUE(page.save(pageFile));
            // Cleared so only what load reads reaches the window.
            page = {};
        }
        page.load(saved ? pageFile : folder.filePath("none.dat"));
        open(1);
        EXPECT_EQ(tool(PreviewTool::Paper).Caption(), c.paper);
        EXPECT_EQ(tool(PreviewTool::Length).Caption(), c.length);
        EXPECT_EQ(tool(PreviewTool::Width).Caption(), c.width);
        const QStringList margins = {tool(PreviewTool::TopMargin).Caption(), tool(PreviewTool::BottomMargin).Caption(),
                                     tool(PreviewTool::LeftMargin).Caption(), tool(PreviewTool::RightMargin).Caption()};
        EXPECT_EQ(margins,
                  saved ? QStringList({"上25毫米", "下20毫米", "左30毫米", "右-5毫米"})
                        : QStringList({"上0毫米", "下0毫米", "左0毫米", "右0毫米"}));
        EXPECT_EQ(tool(PreviewTool::PaperTypeLabel).Caption(), "纸张类型:");
        EXPECT_EQ(window().pageCount(), 1);
    }
}

// 打印 prints the page on view as the page setup's 打 印 prints that page, whatever the zoom:
// one page a job, drawn as text where the preview shows it on the paper.
TEST_F(PreviewWindowTest, PrintsThePageOnViewAsThePageSetupPrintsIt)
{
    open(120);
    click(PreviewTool::NextPage);
    // Prints page 2 at 100% and again after five zoom-outs, giving two jobs that must be
    // identical.
    for (const int zoomOutSteps : {0, 5}) {
        for (int i = 0; i < zoomOutSteps; ++i)
            click(PreviewTool::ZoomOut);
        click(PreviewTool::Print);
    }
    EXPECT_TRUE(printer.calls.filter("Paint").isEmpty());
    ASSERT_EQ(printer.jobs.size(), 2);

    MemoryPrinter whole;
    // A reference print of the whole document through PrintRichText with the same margins; its
    // second page is what each job must equal.
    PrintRichText(whole, page, *chineseDocument(chineseText(120)), Margin, Margin, Margin, Margin);
    ASSERT_GT(whole.jobs.value(0).size(), 2);
    for (const QList<QImage>& job : printer.jobs) {
        ASSERT_EQ(job.size(), 1);
        EXPECT_TRUE(job[0] == whole.jobs[0][1]);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(PreviewWindowTest, WithoutAPrinterThePreviewWorksAndPrintingSaysSo)
{
    // A printer with no devices and a paper of zero size. The preview still shows a 794 by 1123
    // page, and 打印 only shows the message, adding no job.
    MemoryPrinter none(QList<MemoryPrinter::Device>{});
    page.paperWidthTwips = page.paperLengthTwips = 0;
    PreviewWindow& preview = open(3, &none);
    EXPECT_EQ(preview.shownPage().size(), QSize(794, 1123));
    click(PreviewTool::Print);
    EXPECT_EQ(prompts.texts(), QStringList({"没有安装默认打印机!"}));
    EXPECT_TRUE(none.jobs.isEmpty());
}

TEST_F(PreviewWindowTest, ASecondPreviewShowsOnlyItsOwnPages)
{
    PreviewWindow& preview = open(120);
    click(PreviewTool::NextPage);
    click(PreviewTool::ZoomIn);
    auto oneLine = chineseDocument(QStringLiteral("一行"));
    // Previewing another document in the same window replaces the pages and returns to page 1, but
    // keeps the 110% zoom.
    preview.preview(*oneLine, Margin, Margin, Margin, Margin);
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_EQ(tool(PreviewTool::PageCount).Text(), "共1页");
    EXPECT_EQ(tool(PreviewTool::PageBox).items(), QStringList({"1"}));
    EXPECT_EQ(preview.pageIndex(), 0);
    EXPECT_EQ(preview.zoomPercent(), 110);
}

TEST_F(PreviewWindowTest, ComingBackFromAnotherWindowShowsPageOneAtTheZoomKept)
{
    PreviewWindow& preview = open(120);
    for (PreviewTool step : {PreviewTool::NextPage, PreviewTool::NextPage, PreviewTool::ZoomIn, PreviewTool::ZoomIn,
                             PreviewTool::ZoomIn, PreviewTool::ZoomIn, PreviewTool::ZoomIn})
        click(step);
    ASSERT_EQ(preview.pageIndex(), 2);
    // Deactivating and then reactivating the window returns to page 1, keeping the 150% reached by
    // five zoom-ins.
    QEvent leave(QEvent::WindowDeactivate);
    QEvent back(QEvent::WindowActivate);
    QApplication::sendEvent(&preview, &leave);
    QApplication::sendEvent(&preview, &back);
    EXPECT_EQ(preview.pageIndex(), 0);
    EXPECT_EQ(preview.zoomPercent(), 150);
    EXPECT_EQ(pageBox(), "1");
    EXPECT_EQ(tool(PreviewTool::PageBox).items(), numbersTo(preview.pageCount()));
}

// A page smaller than the view across stands in its middle, at every zoom and after the window
// is resized; a page taller than the view starts at its top. The page reads as a sheet: an
// edge round it and a shadow on the grey.
TEST_F(PreviewWindowTest, PageStandsInTheMiddleOfAWiderView)
{
    PreviewWindow& preview = open(20);
    struct Case {
        QSize window;
        int zoomSteps; // out from 100 %
    };
    // Two window sizes at 100%, then five steps out. Each case zooms back in at the end, so the
    // next one starts at 100%.
    for (const Case& c : {Case{{1400, 700}, 0}, Case{{1600, 900}, 0}, Case{{1400, 700}, 5}}) {
        SCOPED_TRACE(c.zoomSteps);
        preview.resize(c.window);
        QApplication::processEvents();
        for (int i = 0; i < c.zoomSteps; ++i)
            preview.zoomOut();
        const QSize room = preview.viewport().size();
        const QRect page = preview.pageView().geometry();
        ASSERT_LT(page.width(), room.width());
        EXPECT_EQ(page.x(), (room.width() - page.width()) / 2);
        EXPECT_EQ(page.y(), page.height() > room.height() ? 0 : (room.height() - page.height()) / 2);

        const QImage view = preview.viewport().grab().toImage();
        const QColor grey(224, 224, 224);
        // Sampled on the page's middle row: halfway to its left side is plain grey, one pixel left
        // of the page is darker (the edge), and two pixels past its right side is darker again
        // (the shadow).
        EXPECT_EQ(view.pixelColor(page.x() / 2, page.center().y()), grey);
        EXPECT_LT(view.pixelColor(page.x() - 1, page.center().y()).lightness(), grey.lightness()) << "edge";
        EXPECT_LT(view.pixelColor(page.right() + 2, page.center().y()).lightness(), grey.lightness()) << "shadow";
        for (int i = 0; i < c.zoomSteps; ++i)
            preview.zoomIn();
    }
}
