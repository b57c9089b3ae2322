/*
 * Tests of the main window's layout: the view-menu marks and the bands they follow, the file list
 * band and its panel, scrolling the document with its ruler in a paper mode, the margin markers,
 * the progress strip under the scroll bar, and the ruler's marks. Each fixture test opens a
 * window, changes a band or scrolls, and sometimes calls the window's handlers bandOpened,
 * bandClosed or keepPanelsFitted itself before it reads positions and marks back. Two tests write
 * a page setup file first, so the window starts with that paper and those margins.
 */
#include "support/mainwindowtest.h"

#include "app/ruler.h"
#include "conversion/numbers.h"
#include "printing/papersize.h"

#include <QApplication>
#include <QDockWidget>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace {

class LayoutTest : public MainWindowTest {
protected:
    // Converts twips to pixels at the window's horizontal dpi; band widths and scroll values go
    // through it before they are compared with widget coordinates.
    int px(double twips) { return Numbers::twipsToPixels(twips, window().logicalDpiX()); }
    Band band(BandId band) { return window().bar().band(band); }
    Tool viewMark(ToolId tool) { return window().bar().tool(BandId::ViewMenu, tool); }
    // The widget's origin on screen, so that widgets with different parents, such as the ruler
    // holder and the editor, can be lined up.
    int globalX(const QWidget* w) { return w->mapToGlobal(QPoint()).x(); }
};

} // namespace

TEST(RulerMarks, NumbersOnCentimetresTicksBetween)
{
    const QList<RulerMark> marks = rulerMarks();
    ASSERT_EQ(marks.size(), 192); // quarters 1 to 192; the 0 mark has none
    struct Row {
        int quarter;
        RulerMark::Kind kind;
        QString label;
        double top, bottom;
    };
    // Every fourth quarter is a number giving whole centimetres, so quarter 40 → 40 / 4 = 10 → "
    // 10". Other even quarters, such as 2 and 190, are half ticks from 0.4 to 0.6. Odd quarters
    // are quarter ticks from 0.45 to 0.55.
    const Row rows[] = {
        // clang-format off
        {1, RulerMark::QuarterTick, {}, 0.45, 0.55}, {2, RulerMark::HalfTick, {}, 0.4, 0.6},
        {4, RulerMark::Number, " 1", 0, 0},           {7, RulerMark::QuarterTick, {}, 0.45, 0.55},
        {40, RulerMark::Number, " 10", 0, 0},         {190, RulerMark::HalfTick, {}, 0.4, 0.6},
        // clang-format on
        {192, RulerMark::Number, " 48", 0, 0},
    };
    for (const Row& r : rows) {
        // The list starts at quarter 1, so quarter q is at index q - 1.
        const RulerMark& m = marks[r.quarter - 1];
        SCOPED_TRACE(r.quarter);
        EXPECT_EQ(m.kind, r.kind);
        EXPECT_DOUBLE_EQ(m.centimetres, r.quarter / 4.0);
        EXPECT_EQ(m.label, r.label);
        // Number rows give 0 for top and bottom, and those values are not compared.
        if (r.kind != RulerMark::Number) {
            EXPECT_DOUBLE_EQ(m.top, r.top);
            EXPECT_DOUBLE_EQ(m.bottom, r.bottom);
        }
    }
}

TEST_F(LayoutTest, ViewMarksFollowTheBands)
{
    MainWindow& w = openWindow();
    band(BandId::Conversion1).setVisible(false);
    band(BandId::Ruler).setVisible(false);
    // Only hiding the bands is not checked; the marks and the ruler holder are read after the
    // window's closed-band handler has run.
    w.bandClosed();
    EXPECT_FALSE(viewMark(ToolId::ViewConversion1).Checked());
    // Conversion2 was left visible, so its mark stays on.
    EXPECT_TRUE(viewMark(ToolId::ViewConversion2).Checked());
    EXPECT_FALSE(viewMark(ToolId::ViewRuler).Checked());
    EXPECT_TRUE(w.documentArea().rulerHolder().isHidden());

    band(BandId::Conversion1).setVisible(true);
    band(BandId::Ruler).setVisible(true);
    w.bandOpened();
    EXPECT_TRUE(viewMark(ToolId::ViewConversion1).Checked());
    EXPECT_TRUE(viewMark(ToolId::ViewRuler).Checked());
    EXPECT_FALSE(w.documentArea().rulerHolder().isHidden());
}

TEST_F(LayoutTest, ClosingTheFileListEmptiesIt)
{
    MainWindow& w = openWindow();
    band(BandId::FileList).setVisible(true);
    viewMark(ToolId::ViewFileList).setChecked(true);
    w.bandOpened();
    // Both lists get an item, so the close can be seen to empty each of them.
    w.fileListPanel().list(0).addItem(QStringLiteral("/tmp/a.txt"));
    w.fileListPanel().list(1).addItem(QStringLiteral("/tmp/a.txt"));

    band(BandId::FileList).setVisible(false);
    w.bandClosed();
    EXPECT_FALSE(viewMark(ToolId::ViewFileList).Checked());
    EXPECT_EQ(w.fileListPanel().list(0).count(), 0);
    EXPECT_EQ(w.fileListPanel().list(1).count(), 0);
    EXPECT_EQ(w.fileListBandWidth(), 0);
    // The ruler starts after the file list band, so with the band gone it starts at 0.
    EXPECT_EQ(band(BandId::Ruler).Left(), 0);

    band(BandId::FileList).setVisible(true);
    w.bandOpened();
    EXPECT_TRUE(viewMark(ToolId::ViewFileList).Checked());
    EXPECT_TRUE(w.fileListPanel().isVisibleTo(band(BandId::FileList).widget()));
    // Opening the band again does not bring back the removed items.
    EXPECT_EQ(w.fileListPanel().list(0).count(), 0);
}

TEST_F(LayoutTest, TimerFitsTheFileListToItsBand)
{
    MainWindow& w = openWindow();
    const Band fileList = band(BandId::FileList);
    fileList.setVisible(true);
    QApplication::processEvents();
    auto* dock = qobject_cast<QDockWidget*>(fileList.widget());
    ASSERT_NE(dock, nullptr);
    // The processEvents after the resize lets the dock take its new width before keepPanelsFitted
    // reads it.
    w.resizeDocks({dock}, {260}, Qt::Horizontal);
    QApplication::processEvents();
    w.keepPanelsFitted();

    // The width is read back from the band, not assumed to be the 260 passed to resizeDocks.
    const int bandWidth = fileList.Width();
    EXPECT_EQ(w.fileListBandWidth(), bandWidth);
    EXPECT_EQ(band(BandId::Ruler).Left(), bandWidth);
    // The panel is 100 narrower than its band, converted to pixels after the subtraction.
    EXPECT_EQ(w.fileListPanel().width(), px(bandWidth - 100));
    EXPECT_EQ(w.fileListPanel().list(0).width(), w.fileListPanel().width());
    EXPECT_EQ(w.fileListPanel().list(1).width(), w.fileListPanel().width());
    EXPECT_EQ(w.fileListPanel().buttonsFrame().width(), w.fileListPanel().width());
    // Centred with integer division, so an odd leftover puts the extra pixel on the right.
    EXPECT_EQ(w.fileListPanel().heading().x(), (w.fileListPanel().width() - w.fileListPanel().heading().width()) / 2);
    // Heading, lists and buttons stand one below the other down to the panel's bottom.
    EXPECT_EQ(w.fileListPanel().list(0).y(), w.fileListPanel().heading().y() + w.fileListPanel().heading().height());
    EXPECT_EQ(w.fileListPanel().list(0).y() + w.fileListPanel().list(0).height(), w.fileListPanel().buttonsFrame().y());
    EXPECT_EQ(w.fileListPanel().buttonsFrame().y() + w.fileListPanel().buttonsFrame().height(),
              w.fileListPanel().height());

    fileList.setVisible(false);
    w.keepPanelsFitted();
    // A hidden band counts as width 0, and the ruler moves back to the left edge.
    EXPECT_EQ(w.fileListBandWidth(), 0);
    EXPECT_EQ(band(BandId::Ruler).Left(), 0);
}

TEST_F(LayoutTest, ScrollingInAPaperModeMovesDocumentAndRulerAndClosesTheFileList)
{
    // Written before openWindow so that the window starts with this page setup.
    writeBytes(workFile("page.dat"), "30,30,25,25,2,420,297,8,0,\"PDF\",\"A3\"\r\n");
    MainWindow& w = openWindow();
    w.documentArea().toggle(PaperMode::Paper);
    band(BandId::FileList).setVisible(true);
    viewMark(ToolId::ViewFileList).setChecked(true);
    QApplication::processEvents();

    // In paper mode the scroll moves the editor left by the value in twips, the ruler holder
    // follows it, and the file list band closes with its mark cleared.
    w.documentArea().scrollBar().setValue(3000);
    QApplication::processEvents();
    EXPECT_FALSE(band(BandId::FileList).Visible());
    EXPECT_FALSE(viewMark(ToolId::ViewFileList).Checked());
    EXPECT_EQ(w.editor().x(), -px(3000));
    EXPECT_EQ(w.documentArea().rulerHolder().x(), w.editor().x());
    w.keepPanelsFitted();
    // After fitting, the ruler and the editor also line up on screen, not only within their
    // parents.
    EXPECT_EQ(globalX(&w.documentArea().rulerHolder()), globalX(&w.editor()));

    // The press of a marker shows the guide line on it, scrolled with the ruler.
    w.documentArea().markerPressed(LeftMargin);
    EXPECT_TRUE(w.documentArea().guideLine().isVisibleTo(w.bar().control().clientArea()));
    // The guide line stands at the pressed marker's screen x and is as tall as the editor.
    EXPECT_EQ(globalX(&w.documentArea().guideLine()), globalX(&w.documentArea().marginMarkerHolder(LeftMargin)));
    EXPECT_EQ(w.documentArea().guideLine().height(), w.editor().height());
    w.documentArea().markerReleased();
    EXPECT_FALSE(w.documentArea().guideLine().isVisibleTo(w.bar().control().clientArea()));
}

TEST_F(LayoutTest, ScrollingWithoutAModeLeavesTheFileList)
{
    MainWindow& w = openWindow();
    band(BandId::FileList).setVisible(true);
    viewMark(ToolId::ViewFileList).setChecked(true);
    // QScrollBar clamps a value to its range, so the maximum is raised first or 1500 would not
    // hold.
    w.documentArea().scrollBar().setMaximum(5000);
    w.documentArea().scrollBar().setValue(1500);
    EXPECT_TRUE(band(BandId::FileList).Visible());
    EXPECT_EQ(w.editor().x(), -px(1500));
}

TEST_F(LayoutTest, MarkerTooltipsShowTheMargins)
{
    // The first two fields are the left and right margins the tooltips show, 25 and 20
    // millimetres.
    writeBytes(workFile("page.dat"), "25,20,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
    MainWindow& w = openWindow();
    const std::pair<MarginSide, const char*> expected[] = {{LeftMargin, "左边距25毫米"}, {RightMargin, "右边距20毫米"}};
    for (const auto& [side, tip] : expected) {
        w.documentArea().markerHovered(side);
        // A hover sets the same tooltip on the top and the bottom marker of that side.
        for (MarkerEnd end : {TopMarker, BottomMarker})
            EXPECT_EQ(w.documentArea().marginMarker(side, end).toolTip(), QString::fromUtf8(tip)) << side;
    }
}

TEST_F(LayoutTest, ProgressStripHiddenAndCentredUnderTheScrollBar)
{
    MainWindow& w = openWindow();
    EXPECT_TRUE(w.documentArea().progressFrame().isHidden());
    w.documentArea().progressStrip().show();
    EXPECT_TRUE(w.documentArea().progressFrame().isVisible());
    EXPECT_EQ(w.documentArea().progressFrame().x(), (w.width() - w.documentArea().progressFrame().width()) / 2);
    // The frame's top lies below the scroll bar's top, in window coordinates.
    EXPECT_GT(w.documentArea().progressFrame().y(), w.documentArea().scrollBar().mapTo(&w, QPoint()).y());
}

// Work of a minute moves the strip by less than a pixel at a time: what is drawn of it changes at
// every sixteenth of a pixel, and the fill reaches the frame's end at the work's end.
TEST_F(LayoutTest, ProgressStripChangesWithinAPixel)
{
    MainWindow& w = openWindow();
    ProgressStrip& strip = w.documentArea().progressStrip();
    QFrame& frame = w.documentArea().progressFrame();
    strip.show();
    // The strip's own units per pixel of the frame it is drawn in.
    const double pixel = strip.width() / frame.width();
    QImage previous;
    for (int step = 0; step <= 8; ++step) {
        // Fills from 40 to 41 pixels in eighths, so step 3 gives 40.375 pixels, and each grab must
        // differ from the one before.
        strip.setFill(pixel * (40 + step / 8.0));
        const QImage drawn = frame.grab().toImage();
        if (step > 0) {
            EXPECT_NE(drawn, previous) << step;
        }
        previous = drawn;
    }
    strip.setFill(strip.width());
    const QImage full = frame.grab().toImage();
    // With a full fill, the pixel two from the right edge matches the one at the left, at
    // mid-height.
    EXPECT_EQ(full.pixel(full.width() - 2, full.height() / 2), full.pixel(1, full.height() / 2));
}
