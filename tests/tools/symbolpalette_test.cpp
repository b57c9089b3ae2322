#include "commands/document.h"
#include "commands/stylecolor.h"
#include "platform/symbolfonts.h"
#include "support/glyphs.h"
#include "support/mainwindowtest.h"
#include "tools/symbolpalette.h"
#include "tools/symbolsets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class SymbolPaletteTest : public MainWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(registerSymbolFonts()); }

    static QLabel* cell(QWidget& palette, int index) { return palette.findChild<QLabel*>(u"cell%1"_s.arg(index)); }
    static QLabel* label(QWidget& palette, const QString& name) { return palette.findChild<QLabel*>(name); }
    static void chooseTab(QWidget& palette, int tab)
    {
        palette.findChild<QAbstractButton*>(u"tab%1"_s.arg(tab))->click();
    }
    static void pointAt(QWidget& palette, int index)
    {
        QLabel* target = cell(palette, index);
        const QPointF inside(target->width() / 2.0, target->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, inside, target->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    static void clickOn(QWidget& palette, int index) { QTest::mouseClick(cell(palette, index), Qt::LeftButton); }

    static int filledCells(QWidget& palette)
    {
        int filled = 0;
        for (int index = 0; index < SymbolCellCount; ++index)
            filled += cell(palette, index)->text().isEmpty() ? 0 : 1;
        return filled;
    }
    static QColor backOf(QWidget* widget) { return widget->palette().color(QPalette::Window); }
    // Whether anything is drawn on the widget: a pixel nearer its text colour than its back colour.
    static bool inked(QWidget& widget)
    {
        const QImage drawn = widget.grab().toImage();
        const int ink = qGray(widget.palette().color(QPalette::WindowText).rgb());
        const int back = qGray(backOf(&widget).rgb());
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (std::abs(qGray(drawn.pixel(x, y)) - ink) < std::abs(qGray(drawn.pixel(x, y)) - back))
                    return true;
        return false;
    }
};

TEST_F(SymbolPaletteTest, EachTabFillsItsCellsAndInsertsInItsFont)
{
    const struct {
        int tab;
        int filled;
        int clicked;
        const char16_t* inserted;
        const char16_t* font;
    } rows[] = {
        // clang-format off
        {1, 55, 53, u"%", u"宋体"},        {2, 60, 59, u"㈩", u"宋体"},         {3, 22, 21, u"ⅹ", u"宋体"},
        {4, 52, 6, u"G", u"Symbol"},      {5, 26, 8, u"％", u"宋体"},          {6, 45, 7, u"︳︴", u"宋体"},
        {7, 30, 29, u"╭", u"宋体"},       {8, 54, 50, u"／", u"宋体"},         {9, 83, 82, u"釒", u"宋体"},
        {10, 73, 22, u"\"", u"易学卦象"}, {11, 32, 27, u"\uE7C7", u"宋体"},    {12, 37, 36, u"ㄩ", u"宋体"},
        // clang-format on
    };
    MainWindow& w = openWindow();
    RichTextBox& editor = w.document().editor();
    // Whatever the font box shows, what is typed after a symbol is in "宋体".
    w.bar().tool(ToolId::FontBox).setText(u"Arial"_s);
    SymbolPalette palette(w.context());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tab);
        const QString inserted = QString::fromUtf16(row.inserted);
        const QString font = QString::fromUtf16(row.font);
        chooseTab(palette, row.tab);
        EXPECT_EQ(filledCells(palette), row.filled);
        EXPECT_EQ(cell(palette, row.clicked)->text(), inserted);
        EXPECT_EQ(cell(palette, SymbolCellCount - 1)->font().family(), font) << "empty cells take the font too";
        EXPECT_EQ(label(palette, u"hexagramName"_s)->isVisibleTo(&palette), row.tab == HexagramTab);

        // The symbol takes the place of the selection, whatever font that had.
        editor.setText(u"甲乙丙"_s);
        editor.setSelStart(0);
        editor.setSelLength(3);
        editor.setSelFontName(u"Arial"_s);
        editor.setSelStart(1);
        editor.setSelLength(1);
        clickOn(palette, row.clicked);
        EXPECT_EQ(editor.Text(), u"甲"_s + inserted + u"丙"_s);
        EXPECT_EQ(editor.SelStart(), 1 + inserted.size());
        EXPECT_EQ(editor.SelFontName(), u"宋体"_s) << "what is typed next";
        editor.setSelStart(1);
        editor.setSelLength(int(inserted.size()));
        EXPECT_EQ(editor.SelFontName(), font);
    }
}

TEST_F(SymbolPaletteTest, OpensOnTheMathematicalSignsAndAnEmptyCellInsertsNothing)
{
    MainWindow& w = openWindow();
    RichTextBox& editor = w.document().editor();
    SymbolPalette palette(w.context());
    EXPECT_EQ(filledCells(palette), 55);
    EXPECT_EQ(cell(palette, 5)->text(), u"/"_s);
    EXPECT_EQ(label(palette, u"preview"_s)->text(), u"＋"_s);
    chooseTab(palette, 1);
    EXPECT_EQ(cell(palette, 5)->text(), u"／"_s);

    editor.setText(u"甲乙"_s);
    editor.setSelStart(0);
    editor.setSelLength(1);
    editor.setSelFontName(u"Arial"_s);
    clickOn(palette, 55);
    EXPECT_EQ(editor.Text(), u"甲乙"_s);
    EXPECT_EQ(editor.SelLength(), 1);
    EXPECT_EQ(editor.SelFontName(), u"Arial"_s);
}

TEST_F(SymbolPaletteTest, PointingHighlightsACellAndNamesTheHexagrams)
{
    MainWindow& w = openWindow();
    SymbolPalette palette(w.context());
    QLabel* preview = label(palette, u"preview"_s);
    QLabel* name = label(palette, u"hexagramName"_s);
    chooseTab(palette, HexagramTab);

    const struct {
        int cell;
        const char16_t* name;
    } rows[] = {{0, u"乾"},  {8, u"小畜"}, {63, u"未济"}, {64, u"乾"}, {65, u"坤"}, {66, u"震"},
                {67, u"艮"}, {68, u"离"},  {69, u"坎"},   {70, u"兑"}, {71, u"巽"}, {72, u"阴阳鱼"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cell);
        pointAt(palette, row.cell);
        EXPECT_EQ(name->text(), QString::fromUtf16(row.name));
        EXPECT_EQ(cell(palette, row.cell)->toolTip(), QString::fromUtf16(row.name));
        EXPECT_EQ(preview->text(), cell(palette, row.cell)->text());
        for (int other = 0; other < SymbolCellCount; ++other)
            EXPECT_EQ(backOf(cell(palette, other)), other == row.cell ? QColor(255, 128, 0) : QColor(255, 255, 255))
                << other;
    }

    // An empty cell blanks the name and highlights nothing; the preview keeps its symbol.
    pointAt(palette, 80);
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(preview->text(), cell(palette, 72)->text());
    EXPECT_EQ(backOf(cell(palette, 72)), QColor(255, 255, 255));

    // On another tab the names given stay, the name label hides and keeps still.
    pointAt(palette, 3);
    chooseTab(palette, GreekTab);
    EXPECT_FALSE(name->isVisibleTo(&palette));
    EXPECT_EQ(backOf(cell(palette, 3)), QColor(255, 128, 0)) << "a tab change keeps the highlight";
    EXPECT_EQ(preview->font().family(), u"Symbol"_s);
    pointAt(palette, 10);
    EXPECT_EQ(cell(palette, 3)->toolTip(), u"蒙"_s);
    EXPECT_EQ(cell(palette, 10)->toolTip(), QString());
    EXPECT_EQ(name->text(), u"蒙"_s);
    EXPECT_EQ(preview->text(), u"K"_s);
}

// The preview shows the highlighted cell, in its font, also once another tab has put another
// symbol in that cell; a cell left empty there is highlighted no more, and the preview keeps the
// symbol it showed, in the font it showed it in.
TEST_F(SymbolPaletteTest, ThePreviewShowsTheHighlightedCellAcrossTabs)
{
    MainWindow& w = openWindow();
    SymbolPalette palette(w.context());
    QLabel* preview = label(palette, u"preview"_s);
    const struct {
        int from;
        int to;
        int cell;
        bool highlighted;
    } rows[] = {
        {HexagramTab, 2, 0, true}, // the hexagram 乾, then ⒈
        {GreekTab, HexagramTab, 18, true}, // Σ, then a hexagram
        {2, GreekTab, 55, false}, // ㈥, then an empty cell
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cell);
        chooseTab(palette, row.from);
        pointAt(palette, row.cell);
        const QString pointed = cell(palette, row.cell)->text();
        const QString pointedFont = cell(palette, row.cell)->font().family();
        chooseTab(palette, row.to);
        QLabel* chosen = cell(palette, row.cell);
        EXPECT_EQ(backOf(chosen), row.highlighted ? QColor(255, 128, 0) : QColor(255, 255, 255));
        EXPECT_EQ(preview->text(), row.highlighted ? chosen->text() : pointed);
        EXPECT_EQ(preview->font().family(), row.highlighted ? chosen->font().family() : pointedFont);
    }
}

// A double-click is one click: its second press inserts nothing more.
TEST_F(SymbolPaletteTest, ADoubleClickInsertsTheSymbolOnce)
{
    MainWindow& w = openWindow();
    RichTextBox& editor = w.document().editor();
    editor.setText(u"甲乙"_s);
    editor.setSelStart(1);
    SymbolPalette palette(w.context());
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    QLabel* plus = cell(palette, 0);
    QTest::mouseDClick(palette.windowHandle(), Qt::LeftButton, {}, plus->mapTo(&palette, plus->rect().center()));
    EXPECT_EQ(editor.Text(), u"甲＋乙"_s);
    QTest::mouseClick(palette.windowHandle(), Qt::LeftButton, {}, plus->mapTo(&palette, plus->rect().center()));
    EXPECT_EQ(editor.Text(), u"甲＋＋乙"_s) << "the next click inserts again";
}

// The preview stands at the top of its box; the hexagram's name is in a Kai face at 21.75 points.
TEST_F(SymbolPaletteTest, PreviewAtTheTopAndTheNameInKai)
{
    MainWindow& w = openWindow();
    SymbolPalette palette(w.context());
    EXPECT_EQ(label(palette, u"preview"_s)->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    const QFont name = label(palette, u"hexagramName"_s)->font();
    EXPECT_EQ(name.pointSizeF(), 21.75);
    EXPECT_EQ(QFontInfo(name).family(), u"AR PL UKai CN"_s);
    chooseTab(palette, HexagramTab);
    pointAt(palette, 24);
    EXPECT_EQ(label(palette, u"hexagramName"_s)->text(), u"无妄"_s);
    EXPECT_EQ(Glyphs::familiesDrawing(name, u"无妄"_s), QSet<QString>{u"AR PL UKai CN"_s});
}

// Every cell of the radicals tab shows its character, 厃 and 厷 among them, which the Ming face
// lacks.
TEST_F(SymbolPaletteTest, TheRadicalsTabDrawsEveryCell)
{
    MainWindow& w = openWindow();
    SymbolPalette palette(w.context());
    int radicals = 0;
    for (int tab = 1; tab <= SymbolSetCount; ++tab)
        if (symbolSet(tab).caption == u"汉字偏旁"_s)
            radicals = tab;
    ASSERT_NE(radicals, 0);
    chooseTab(palette, radicals);
    QString shown;
    for (int index = 0; index < SymbolCellCount; ++index) {
        QLabel* drawn = cell(palette, index);
        shown += drawn->text();
        EXPECT_TRUE(drawn->text().isEmpty() || Glyphs::drawsAll(drawn->font(), drawn->text()))
            << "cell " << index << " " << drawn->text().toStdString();
        EXPECT_EQ(inked(*drawn), !drawn->text().isEmpty()) << "cell " << index << " " << drawn->text().toStdString();
    }
    EXPECT_TRUE(shown.contains(u"厃"_s) && shown.contains(u"厷"_s));
    EXPECT_FALSE(Glyphs::familiesDrawing(cell(palette, 0)->font(), u"厃厷"_s).contains(u"AR PL UMing CN"_s));
}

TEST_F(SymbolPaletteTest, StaysOnTopInTheSchemesColourUntilClosed)
{
    const struct {
        std::optional<WindowStyle> style;
        QColor back;
    } rows[] = {{std::nullopt, QColor(0, 0, 0)},
                {WindowStyle::Own, QColor(188, 210, 244)},
                {WindowStyle::System, QApplication::palette().color(QPalette::Button)}};
    MainWindow& w = openWindow();
    for (const auto& row : rows) {
        w.session().windowStyle = row.style;
        SymbolPalette palette(w.context());
        EXPECT_EQ(backOf(&palette), row.back) << (row.style ? int(*row.style) : -1);
    }

    w.document().setEncoding(u"文本内码: BIG5"_s);
    w.runCommand(ToolId::InsertSymbol);
    EXPECT_EQ(w.document().encoding(), QString());
    QPointer<QWidget> palette = w.toolWindow(ToolWindow::Symbols);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->windowTitle(), u"插入特殊符号"_s);
    EXPECT_TRUE(palette->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* closeButton = palette->findChild<QAbstractButton*>(u"closeButton"_s);
    EXPECT_EQ(closeButton->text(), u"关  闭"_s);
    closeButton->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull());
}

} // namespace
