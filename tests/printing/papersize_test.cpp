/*
 * Checks how the paper-size and net-size modes lay out the main window's editor, ruler and margin
 * markers from the page settings in page.dat, and what they do to paragraph indents. The
 * PaperWidths tests call EditorWidthInMode and PaperScrollMaximum directly on hand-built
 * PageSettings. The fixture tests write page.dat before opening a window, toggle a mode through
 * documentArea(), and compare widths, marker positions, scroll range and indents in twips, turned
 * into pixels at the window's DPI. Toggling the mode that is already on turns it off, and
 * cancel(), a page setup or another command can leave the mode or lay it out again.
 */
#include "support/mainwindowtest.h"

#include "app/ruler.h"
#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "printing/pagemodel.h"
#include "printing/pagesetupwindow.h"
#include "printing/papersize.h"
#include "printing/previewwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <cmath>

namespace {

// The first two fields, 30 or 20, become the left and right margins (1701 or 1134 twips in the
// tests below). The fifth field gives the orientation: 1 portrait, 2 landscape, 0 none.
const QString A4Portrait30 = QStringLiteral("30,30,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
const QString A4Portrait20 = QStringLiteral("20,20,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
const QString A4Landscape30 = QStringLiteral("30,30,25,25,2,297,210,9,0,\"PDF\",\"A4\"\r\n");
const QString A4NoOrientation30 = QStringLiteral("30,30,25,25,0,297,210,9,0,\"PDF\",\"A4\"\r\n");
// A0 landscape is wide enough that its scroll range passes 32767.
const QString A0Landscape = QStringLiteral("30,30,25,25,2,1189,841,8,0,\"PDF\",\"A0\"\r\n");

class PaperSizeTest : public MainWindowTest {
protected:
    // page.dat is written before openWindow so the new window starts from these settings; the
    // default text is three paragraphs split by CRLF.
    MainWindow& openWith(const QString& pageDat, const QString& text = QStringLiteral("第一段\r\n第二段\r\n第三段"))
    {
        writeBytes(workFile(QStringLiteral("page.dat")), pageDat.toUtf8());
        MainWindow& w = openWindow();
        w.editor().setText(text);
        return w;
    }
    // Rounds a twip value to pixels at the window's horizontal DPI, the unit in which widget
    // widths and positions are compared.
    int px(double twips) { return Numbers::twipsToPixels(twips, window().logicalDpiX()); }
    // The mode's check mark on the AssistMenu band, read to see which mode is on.
    Tool mark(ToolId tool) { return window().bar().tool(BandId::AssistMenu, tool); }
    // The indents every paragraph has, or -1 when they differ.
    std::pair<int, int> indentsOfWholeText()
    {
        RichTextBox* box = &window().editor();
        const int start = box->SelStart();
        const int length = box->SelLength();
        // Selects the whole text to read the indents common to every paragraph, then puts the
        // caller's selection back, so later SelStart checks see it unchanged.
        box->setSelStart(0);
        box->setSelLength(box->TextLength());
        const std::pair<int, int> indents{box->SelIndent().value_or(-1), box->SelRightIndent().value_or(-1)};
        box->setSelStart(start);
        box->setSelLength(length);
        return indents;
    }
    // The editor's width when no mode is on.
    int clientWidth() { return window().bar().control().clientArea()->width(); }
};

} // namespace

TEST(PaperWidths, EditorWidthByModeAndOrientation)
{
    constexpr auto Portrait = PageOrientation::Portrait, Landscape = PageOrientation::Landscape;
    struct Row {
        PageOrientation orientation;
        PaperMode mode;
        std::optional<std::int32_t> width;
    };
    // A4 in twips with 1701 on each side; each width is the paper side across plus 250. Portrait
    // paper gives 11907+250=12157 and portrait net gives 11907−2×1701+250=8755. Landscape uses the
    // length instead: 16839+250=17089 and 13687. An unset orientation or PaperMode::None gives no
    // width.
    const Row rows[] = {
        // clang-format off
        {Portrait, PaperMode::Net, 8755},   {Portrait, PaperMode::Paper, 12157},
        {Landscape, PaperMode::Paper, 17089}, {Landscape, PaperMode::Net, 13687},
        {PageOrientation::Unset, PaperMode::Paper, std::nullopt}, {Portrait, PaperMode::None, std::nullopt},
        // clang-format on
    };
    PageSettings page;
    page.paperWidthTwips = 11907;
    page.paperLengthTwips = 16839;
    page.marginsTwips.left = page.marginsTwips.right = 1701;
    for (const Row& r : rows) {
        page.orientation = r.orientation;
        EXPECT_EQ(EditorWidthInMode(page, r.mode), r.width) << int(r.orientation) << ' ' << int(r.mode);
    }
}

TEST(PaperWidths, WidthBeyond32BitsIsAnOverflow)
{
    PageSettings page;
    page.orientation = PageOrientation::Portrait;
    // Adding to the int32 maximum would overflow, and the test expects AppError rather than a
    // wrapped width.
    page.paperWidthTwips = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(EditorWidthInMode(page, PaperMode::Paper), AppError);
    page.paperWidthTwips = 1000;
    // Margins this negative push the net width past the int32 range, which also throws.
    page.marginsTwips.left = std::numeric_limits<std::int32_t>::min();
    page.marginsTwips.right = -1000;
    EXPECT_THROW(EditorWidthInMode(page, PaperMode::Net), AppError);
}

TEST(PaperWidths, APaperOfNoSizeGivesNoWidth)
{
    // A default PageSettings has no paper size, so neither orientation yields a width.
    PageSettings page;
    for (PageOrientation orientation : {PageOrientation::Portrait, PageOrientation::Landscape}) {
        page.orientation = orientation;
        EXPECT_EQ(EditorWidthInMode(page, PaperMode::Paper), std::nullopt) << int(orientation);
    }
}

TEST(PaperWidths, ScrollMaximum)
{
    // The editor width less the client width, rounded to an int: 12157−12000=157. Halves go to
    // even: 100.5 gives 100 and 101.5 gives 102. A narrower editor gives 0, and 80000−12000=68000
    // is clamped to 32767.
    EXPECT_EQ(PaperScrollMaximum(12157, 12000), 157);
    EXPECT_EQ(PaperScrollMaximum(100.5, 0), 100);
    EXPECT_EQ(PaperScrollMaximum(101.5, 0), 102);
    EXPECT_EQ(PaperScrollMaximum(9000, 12000), 0);
    EXPECT_EQ(PaperScrollMaximum(80000, 12000), 32767);
}

TEST_F(PaperSizeTest, ModesLayTheEditorOutAtPaperWidth)
{
    struct Row {
        const QString* pageDat;
        PaperMode mode;
        // All in twips: the editor and ruler widths, the left marker's x, the right margin edge,
        // and the indents expected on every paragraph.
        int editor, ruler, leftMarker, rightMarkerEdge, leftIndent, rightIndent;
    };
    // The right marker's holder ends at the right margin: its left is the edge less its width.
    const Row rows[] = {
        {&A4Portrait20, PaperMode::Paper, 12157, 11907, 1134, 10773, 1134, 1134},
        {&A4Portrait20, PaperMode::Net, 9889, 9639, 0, 9639, 0, 0},
        {&A4Portrait30, PaperMode::Net, 8755, 8505, 0, 8505, 0, 0},
        {&A4Landscape30, PaperMode::Paper, 17089, 16839, 1701, 15138, 1701, 1701},
    };
    for (const Row& r : rows) {
        MainWindow& w = openWith(*r.pageDat);
        // A caret away from the start checks that the toggle moves the selection back to 0 with
        // nothing selected.
        w.editor().setSelStart(4);
        w.documentArea().toggle(r.mode);
        QApplication::processEvents();
        SCOPED_TRACE(r.editor);
        EXPECT_EQ(w.editor().width(), px(r.editor));
        // In every row the ruler is 250 twips narrower than the editor. Net mode puts the left
        // marker at 0 and leaves the indents at 0, while paper mode sets them to the margins.
        EXPECT_EQ(w.documentArea().rulerHolder().width(), px(r.ruler));
        EXPECT_EQ(w.documentArea().ruler().width(), px(r.ruler));
        EXPECT_EQ(w.editor().RightMargin(), 0);
        EXPECT_TRUE(w.documentArea().marginMarkerHolder(LeftMargin).isVisibleTo(&w.documentArea().rulerHolder()));
        EXPECT_TRUE(w.documentArea().marginMarkerHolder(RightMargin).isVisibleTo(&w.documentArea().rulerHolder()));
        EXPECT_EQ(w.documentArea().marginMarkerHolder(LeftMargin).x(), px(r.leftMarker));
        // The width is converted back to twips so the subtraction comes before the single rounding
        // in px().
        const double holder
            = Numbers::pixelsToTwips(w.documentArea().marginMarkerHolder(RightMargin).width(), w.logicalDpiX());
        EXPECT_EQ(w.documentArea().marginMarkerHolder(RightMargin).x(), px(r.rightMarkerEdge - holder));
        EXPECT_EQ(indentsOfWholeText(), std::make_pair(r.leftIndent, r.rightIndent));
        EXPECT_EQ(w.editor().SelStart(), 0);
        EXPECT_EQ(w.editor().SelLength(), 0);
        // The document area's scroll bar has a range exactly when the editor is wider than the
        // window.
        EXPECT_EQ(w.documentArea().scrollBar().maximum() > 0, w.editor().width() > w.frameGeometry().width());
    }
}

TEST_F(PaperSizeTest, EditorKeepsItsPaperWidthWhenTheBandsChange)
{
    MainWindow& w = openWith(A4Landscape30);
    w.documentArea().toggle(PaperMode::Paper);
    // Hiding one band and showing another changes the client area, yet the editor keeps the
    // landscape paper width, even after an explicit arrange().
    w.bar().band(BandId::Conversion1).setVisible(false);
    w.bar().band(BandId::FileList).setVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(w.editor().width(), px(17089));
    w.documentArea().arrange();
    EXPECT_EQ(w.editor().width(), px(17089));
}

TEST_F(PaperSizeTest, SwitchingOffOrToTheOtherModeClearsTheIndents)
{
    MainWindow& w = openWith(A4Portrait30);
    w.documentArea().toggle(PaperMode::Paper);
    ASSERT_EQ(indentsOfWholeText(), std::make_pair(1701, 1701));
    // Toggling the other mode moves the check mark over and drops the paper-mode indents to 0.
    w.documentArea().toggle(PaperMode::Net);
    EXPECT_FALSE(mark(ToolId::PaperMode).Checked());
    EXPECT_TRUE(mark(ToolId::NetMode).Checked());
    EXPECT_EQ(indentsOfWholeText(), std::make_pair(0, 0));
    EXPECT_EQ(w.editor().width(), px(8755));

    // The first toggle enters paper mode again and the second leaves it, so no mode is on. The
    // editor then fills the client area, the markers hide and the scroll range is 0.
    w.documentArea().toggle(PaperMode::Paper);
    w.documentArea().toggle(PaperMode::Paper);
    QApplication::processEvents();
    EXPECT_FALSE(mark(ToolId::PaperMode).Checked());
    EXPECT_FALSE(mark(ToolId::NetMode).Checked());
    EXPECT_EQ(indentsOfWholeText(), std::make_pair(0, 0));
    EXPECT_EQ(w.editor().width(), clientWidth());
    EXPECT_FALSE(w.documentArea().marginMarkerHolder(LeftMargin).isVisibleTo(&w.documentArea().rulerHolder()));
    EXPECT_EQ(w.documentArea().scrollBar().maximum(), 0);
}

// Each paragraph keeps its own indents: a mode shows them with the margins added (the
// paper-size mode) or as they are (the net-size mode), leaving it gives them back, and a save in
// or after a mode writes them.
TEST_F(PaperSizeTest, ParagraphsKeepTheirOwnIndentsThroughTheModes)
{
    writeBytes(workFile(QStringLiteral("page.dat")), A4Portrait30.toUtf8());
    const QString path = workFile(QStringLiteral("indented.rtf"));
    writeBytes(path,
               "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 Arial;}}\\pard\\li1134 first\\par\\pard\\ri567 "
               "second\\par\\pard third\\par}");
    // The quoted path opens the RTF above: the first paragraph has li1134, the second ri567 and
    // the third no indent.
    MainWindow& w = openWindow(u'"' + path + u'"');
    // Reads each paragraph's left and right margins, scaled by 15 and rounded to compare with
    // twips. It stops at the first block holding only its separator, such as a trailing empty one.
    const auto indents = [&] {
        QList<std::pair<int, int>> list;
        for (QTextBlock block = window().editor().document()->begin(); block.isValid() && block.length() > 1;
             block = block.next())
            list << std::pair{int(std::lround(block.blockFormat().leftMargin() * 15)),
                              int(std::lround(block.blockFormat().rightMargin() * 15))};
        return list;
    };
    const QList<std::pair<int, int>> own{{1134, 0}, {0, 567}, {0, 0}};
    ASSERT_EQ(indents(), own);

    w.documentArea().toggle(PaperMode::Paper);
    // Paper mode adds the 1701 margin to each side: 1134+1701=2835 and 567+1701=2268.
    EXPECT_EQ(indents(), (QList<std::pair<int, int>>{{2835, 1701}, {1701, 2268}, {1701, 1701}}));
    // A page setup confirmed in the mode shows the new margins, once.
    w.documentArea().applyPaperSizeLayout();
    EXPECT_EQ(indents()[0], std::make_pair(2835, 1701));
    click(ToolId::Save);
    const QString saved = QString::fromLatin1(readBytes(path));
    // The save writes only the paragraphs' own indents: exactly two li/ri control words, li1134
    // and ri567. The \D rules out a longer number with the same start.
    EXPECT_EQ(saved.count(QRegularExpression(QStringLiteral("\\\\(li|ri)\\d+"))), 2) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QRegularExpression(QStringLiteral("\\\\li1134\\D")))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QRegularExpression(QStringLiteral("\\\\ri567\\D")))) << saved.toStdString();

    // Leaving by the other mode, or by toggling paper mode off, gives each paragraph back its own
    // indents.
    w.documentArea().toggle(PaperMode::Net);
    EXPECT_EQ(indents(), own);
    w.documentArea().toggle(PaperMode::Paper);
    w.documentArea().toggle(PaperMode::Paper);
    EXPECT_EQ(indents(), own);

    // Leaving a mode by a command, or a command that leaves no mode on.
    for (const bool inMode : {true, false}) {
        if (inMode)
            w.documentArea().toggle(PaperMode::Paper);
        // The conversion is answered No. Either way it leaves the document area with no mode on
        // and the own indents intact.
        prompts.answer(MsgBoxResult::No);
        click(ToolId::Big5ToGbkSimplified);
        EXPECT_EQ(w.documentArea().current(), PaperMode::None);
        EXPECT_EQ(indents(), own);
    }
    click(ToolId::Save);
    // Reopening the saved file shows the own indents were written unchanged.
    openWindow(u'"' + path + u'"');
    EXPECT_EQ(indents(), own);
}

TEST_F(PaperSizeTest, EachSwitchClosesTheFileList)
{
    MainWindow& w = openWith(A4Portrait30);
    const Band fileList = w.bar().band(BandId::FileList);
    const Tool fileListMark = w.bar().tool(BandId::ViewMenu, ToolId::ViewFileList);
    PageSettings& page = w.session().page;
    // Cleared so the check after each switch shows it set to 9 again.
    page.paperSizeCode = 0;
    // The second Paper toggles paper mode off, and that switch too closes the file list and
    // unchecks its menu mark.
    for (PaperMode mode : {PaperMode::Paper, PaperMode::Paper, PaperMode::Net}) {
        fileList.setVisible(true);
        fileListMark.setChecked(true);
        if (mode != PaperMode::None)
            w.documentArea().toggle(mode);
        EXPECT_FALSE(fileList.Visible());
        EXPECT_FALSE(fileListMark.Checked());
        EXPECT_EQ(page.paperSizeCode, 9);
    }
}

TEST_F(PaperSizeTest, WithoutOrientationTheEditorKeepsItsWidth)
{
    // With no orientation the editor's width is left as it was, since EditorWidthInMode gives none
    // for PageOrientation::Unset. The markers and indents still come on.
    MainWindow& w = openWith(A4NoOrientation30);
    QApplication::processEvents();
    const int before = w.editor().width();
    w.documentArea().toggle(PaperMode::Paper);
    EXPECT_EQ(w.editor().width(), before);
    EXPECT_TRUE(w.documentArea().marginMarkerHolder(LeftMargin).isVisibleTo(&w.documentArea().rulerHolder()));
    EXPECT_EQ(indentsOfWholeText(), std::make_pair(1701, 1701));
}

TEST_F(PaperSizeTest, IndentsAreAppliedWithoutSelectingTheText)
{
    MainWindow& w = openWith(A4Portrait30);
    w.editor().setSelStart(2);
    QList<int> selectionLengths;
    // Records the selection length at every SelChange. Applying indents to all paragraphs must not
    // select the text, so the only change seen is the caret moving to 0.
    QObject::connect(&w.editor(), &RichTextBox::SelChange, [&] { selectionLengths << w.editor().SelLength(); });
    w.documentArea().toggle(PaperMode::Paper);
    QApplication::processEvents();
    EXPECT_EQ(selectionLengths, QList<int>{0});
    EXPECT_EQ(w.editor().textCursor().position(), 0);
}

TEST_F(PaperSizeTest, ScrollRangeBeyondTheBarIsClampedAndTheLayoutFinishes)
{
    // The A0 scroll range passes the bar's limit and is clamped to 32767, and the indents and
    // caret are still set after it.
    MainWindow& w = openWith(A0Landscape);
    w.editor().setSelStart(3);
    w.documentArea().toggle(PaperMode::Paper);
    EXPECT_EQ(w.documentArea().scrollBar().maximum(), 32767);
    EXPECT_EQ(w.documentArea().scrollBar().minimum(), 0);
    EXPECT_EQ(indentsOfWholeText(), std::make_pair(1701, 1701));
    EXPECT_EQ(w.editor().SelStart(), 0);
}

TEST_F(PaperSizeTest, CancelLeavesBothModes)
{
    for (PaperMode mode : {PaperMode::Paper, PaperMode::Net, PaperMode::None}) {
        // A3 landscape, opened anew for each case, including the one with no mode.
        MainWindow& w = openWith(QStringLiteral("30,30,25,25,2,420,297,8,0,\"PDF\",\"A3\"\r\n"));
        if (mode != PaperMode::None)
            w.documentArea().toggle(mode);
        // Scrolling, selecting and setting a right margin give cancel() something to undo in every
        // state.
        if (w.documentArea().scrollBar().maximum() > 0)
            w.documentArea().scrollBar().setValue(std::min(3000, w.documentArea().scrollBar().maximum()));
        w.editor().setSelStart(2);
        w.editor().setSelLength(5);
        w.editor().setRightMargin(500);
        w.documentArea().cancel();
        QApplication::processEvents();
        EXPECT_FALSE(mark(ToolId::PaperMode).Checked());
        EXPECT_FALSE(mark(ToolId::NetMode).Checked());
        EXPECT_EQ(w.editor().RightMargin(), 0);
        // After cancel the editor fills the client area and the ruler spans the whole window.
        EXPECT_EQ(w.editor().geometry(), w.bar().control().clientArea()->rect());
        EXPECT_EQ(w.documentArea().rulerHolder().width(), w.width());
        EXPECT_EQ(w.documentArea().ruler().width(), w.width());
        EXPECT_FALSE(w.documentArea().marginMarkerHolder(LeftMargin).isVisibleTo(&w.documentArea().rulerHolder()));
        EXPECT_FALSE(w.documentArea().marginMarkerHolder(RightMargin).isVisibleTo(&w.documentArea().rulerHolder()));
        EXPECT_EQ(w.editor().SelStart(), 0);
        EXPECT_EQ(w.editor().SelLength(), 0);
        EXPECT_EQ(indentsOfWholeText(), std::make_pair(0, 0));
        EXPECT_EQ(w.documentArea().scrollBar().maximum(), 0);
        EXPECT_EQ(w.documentArea().scrollBar().value(), 0);
    }
}

// The window's page settings are the ones its page setup changes: 确 认 lays the editor out
// anew and the preview shows the new margin.
TEST_F(PaperSizeTest, PageSetupReachesTheEditorAndThePreview)
{
    MainWindow& w = openWith(A4Portrait30);
    w.documentArea().toggle(PaperMode::Paper);
    ASSERT_EQ(indentsOfWholeText(), std::make_pair(1701, 1701));
    w.runCommand(ToolId::PageSetup);
    auto* setup = static_cast<PageSetupWindow*>(w.toolWindow(ToolWindow::PageSetup));
    ASSERT_NE(setup, nullptr);
    // 20 replaces the left margin of 30, so the left indent becomes 1134 while the right stays
    // 1701.
    setup->marginBox(LeftMargin).setText(QStringLiteral("20"));
    setup->confirmButton().click();
    EXPECT_EQ(indentsOfWholeText(), std::make_pair(1134, 1701));

    w.runCommand(ToolId::Preview);
    auto* preview = static_cast<PreviewWindow*>(w.toolWindow(ToolWindow::Preview));
    ASSERT_NE(preview, nullptr);
    // The preview reads the same settings, so its left-margin pane shows the new 20.
    EXPECT_EQ(preview->bar().tool(PreviewTool::LeftMargin).Caption(), QStringLiteral("左20毫米"));
    preview->close();
}
