/*
 * Tests the page and print setup window by driving its widgets and checking four things: the
 * shared PageSettings model, the bytes of page.dat, the messages recorded by the scripted prompts,
 * and, where a CUPS queue exists, the PDF it produces. The fixture builds each window over the
 * fixture's printer, its page model and a Document made of callbacks. Those callbacks supply the
 * editor's text, a paper mode, a relayout counter, a file name and a progress strip. The tests
 * write page.dat before opening the window, since the values it shows come from that file. Edits
 * reach the model at once, and the window keeps or undoes them on closing.
 */
#include "conversion/codepage.h"
#include "platform/memoryprinter.h"
#include "platform/richtextbox.h"
#include "platform/systemprinter.h"
#include "printing/pagemodel.h"
#include "printing/pagesetupwindow.h"
#include "support/cupspdf.h"
#include "support/recordingstrip.h"
#include "support/scriptedprompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A saved page.dat line: left, right, top and bottom margins, then orientation (2 opens lying, 0
// upright), paper length and width in millimetres, two further fields, printer name and paper
// name. It is held as UTF-8 and re-encoded by pageFileBytes wherever file bytes are compared.
const QByteArray SavedA4Landscape = QStringLiteral("10,20,30,40,2,297,210,9,0,\"内存打印机\",\"A4\"\r\n").toUtf8();

class PageSetupWindowTest : public ::testing::Test {
protected:
    // Each test runs in its own temporary folder, so the page.dat it reads and writes never meets
    // that of another test. The assert stops the test if the folder could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    // The window goes first, while the temporary folder is still current, and only then is the old
    // directory put back.
    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(previous);
    }

    // A fresh start: the page settings as at program start, page.dat holding the line or absent.
    void startWithPageFile(const QString& line)
    {
        // Clears both the model and the file, so an empty line means no page.dat at all and
        // nothing is left over from an earlier case.
        page = {};
        QFile::remove(PageFileName);
        if (!line.isEmpty())
            writePageFile(line);
    }
    // Writes the line through pageFileBytes, so the file holds code page 936 bytes and not UTF-8.
    void writePageFile(const QString& line)
    {
        QFile file(PageFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pageFileBytes(line));
    }
    // Gives the bytes the window is expected to write for a line, so tests compare raw file
    // contents rather than decoded text.
    static QByteArray pageFileBytes(const QString& line);
    // Returns an empty array when there is no page.dat, so a missing file fails the comparison
    // instead of stopping the test.
    QByteArray pageFile() const
    {
        QFile file(PageFileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces and so destroys any earlier window. The window gets the fixture's page model, which
    // is why tests read page fields straight after typing. The relayout callback only counts its
    // calls in relayouts.
    PageSetupWindow& open(Printer& printer)
    {
        window = std::make_unique<PageSetupWindow>(
            printer, page,
            PageSetupWindow::Document{[this]() -> const QTextDocument& { return *editor.document(); },
                                      [] { return PaperMode::None; }, [this] { ++relayouts; },
                                      [] { return QStringLiteral("设置测试.txt"); },
                                      [this]() -> ProgressStrip& { return strip; }});
        window->show();
        return *window;
    }
    PageSetupWindow& open() { return open(printer); }

    // Selecting everything first makes the keys replace the old text. Empty text is typed as a
    // Delete on the selection, since clicking no keys would leave the text in place.
    static void type(QLineEdit& box, const QString& text)
    {
        box.selectAll();
        if (text.isEmpty())
            QTest::keyClick(&box, Qt::Key_Delete);
        else
            QTest::keyClicks(&box, text);
    }

    QTemporaryDir folder;
    QString previous;
    // Records every message the window would show, so tests can read their titles and texts.
    ScriptedPrompts prompts;
    MemoryPrinter printer;
    PageSettings page;
    RichTextBox editor;
    // Counts relayout requests across every window of one test; open never resets it.
    int relayouts = 0;
    RecordingStrip strip;
    std::unique_ptr<PageSetupWindow> window;
};

QByteArray PageSetupWindowTest::pageFileBytes(const QString& line) { return Cp936::encode(line); }

} // namespace

// Opening a window with no file, with a lying A4 file, and with an upright one. Each case checks
// the orientation, margins, printer, paper and sizes shown.
TEST_F(PageSetupWindowTest, OpensFromPageFileOrInPortraitWithoutOne)
{
    struct Case {
        const char* name;
        QString file; // empty: no page.dat
        bool landscape;
        QStringList margins; // left, right, top, bottom
        QString paper, length, width;
    };
    const Case cases[] = {
        // A first run: the margins the printer reports for its paper (left 5, top 4, right 5, bottom 6).
        {"no file", {}, false, {"5", "5", "4", "6"}, "A4", "297", "210"},
        {"saved landscape A4", QString::fromUtf8(SavedA4Landscape), true, {"10", "20", "30", "40"}, "A4", "297", "210"},
        {"orientation 0",
         QStringLiteral("1,2,3,4,0,297,210,9,0,\"内存打印机\",\"A4\"\r\n"),
         false,
         {"1", "2", "3", "4"},
         "A4",
         "297",
         "210"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithPageFile(c.file);
        PageSetupWindow& w = open();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("墨舟页面及打印设置"));
        EXPECT_EQ(w.landscapeOption().isChecked(), c.landscape);
        EXPECT_EQ(w.portraitOption().isChecked(), !c.landscape);
        // c.margins is indexed by the MarginSide value, so the lists must follow that enum's order
        // of left, right, top, bottom.
        for (MarginSide side : {LeftMargin, RightMargin, TopMargin, BottomMargin})
            EXPECT_EQ(w.marginBox(side).text(), c.margins[side]);
        EXPECT_EQ(w.printerBox().currentText(), QStringLiteral("内存打印机"));
        EXPECT_EQ(w.paperBox().currentText(), c.paper);
        // The paper list always ends with 自定义大小 (custom size), whatever the printer reports.
        EXPECT_EQ(w.paperBox().itemText(w.paperBox().count() - 1), QStringLiteral("自定义大小"));
        EXPECT_EQ(w.lengthBox().text(), c.length);
        EXPECT_EQ(w.widthBox().text(), c.width);
        // The print button stays hidden unless showPrintButton asks for it.
        EXPECT_FALSE(w.printButton().isVisible());
    }
}

// Millimetres are rounded half to even, and twips follow from the rounded value. 12.5 becomes 12
// mm, and 12 × 56.7 = 680.4 gives 680. -3 × 56.7 = -170.1 gives -171, which rounds toward minus
// infinity. 13.5 becomes 14, and empty boxes save as 0.
TEST_F(PageSetupWindowTest, ConfirmWritesPageFileWithWholeMillimetres)
{
    struct Case {
        const char* name;
        QStringList margins; // left, right, top, bottom as typed
        QString line;
        PageInt leftTwips;
    };
    const Case cases[] = {
        {"fractions", {"12.5", "13.5", "1", "2"}, "12,14,1,2,1,297,210,9,0,\"内存打印机\",\"A4\"\r\n", 680},
        {"negative", {"-3", "0", "25", "7"}, "-3,0,25,7,1,297,210,9,0,\"内存打印机\",\"A4\"\r\n", -171},
        {"empty", {"", "", "", ""}, "0,0,0,0,1,297,210,9,0,\"内存打印机\",\"A4\"\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = {};
        PageSetupWindow& w = open();
        // Index 0 of the paper list is A4 here. Choosing it puts 297 by 210 into the size boxes.
        w.paperBox().setCurrentIndex(0); // A4
        // 297 × 56.7 = 16839.9, held as 16840 while editing and as 16839 once confirmed.
        EXPECT_EQ(page.paperLengthTwips, 16840); // halves to even while the box holds 297
        for (MarginSide side : {LeftMargin, RightMargin, TopMargin, BottomMargin})
            type(w.marginBox(side), c.margins[side]);
        EXPECT_EQ(page.marginsTwips.left, c.leftTwips);
        w.confirmButton().click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(pageFile(), pageFileBytes(c.line));
        EXPECT_EQ(page.paperLengthTwips, 16839); // the fraction dropped on confirming
        EXPECT_EQ(page.marginsTwips.left, c.leftTwips);
        EXPECT_EQ(page.orientation, PageOrientation::Portrait);
        // A confirm that saves shows no message.
        EXPECT_TRUE(prompts.messages.isEmpty());
    }
    // Each of the three cases confirms once, and three relayouts are expected in all.
    EXPECT_EQ(relayouts, 3);
}

TEST_F(PageSetupWindowTest, SketchDrawsThePageAndItsMarginsAtOneTwelfth)
{
    struct Case {
        const char* name;
        bool landscape;
        QStringList margins; // left, right, top, bottom in millimetres
        QSizeF sheet; // twips of the sketch
        QRectF corners; // from the left and top margins' corner to the right and bottom ones'
    };
    // A4 is 210 by 297 mm: 11907 by 16839.9 twips, a twelfth of them 992.25 by 1403.325; a margin
    // of 20 mm is 1134 twips, 94.5 in the sketch.
    const Case cases[] = {
        {"A4 upright, 20 mm all round",
         false,
         {"20", "20", "20", "20"},
         {992.25, 1403.325},
         QRectF(QPointF(94.5, 94.5), QPointF(897.75, 1308.825))},
        {"A4 lying, 20 mm all round",
         true,
         {"20", "20", "20", "20"},
         {1403.325, 992.25},
         QRectF(QPointF(94.5, 94.5), QPointF(1308.825, 897.75))},
        {"lying keeps each margin at its own edge",
         true,
         {"10", "30", "5", "0"},
         {1403.325, 992.25},
         QRectF(QPointF(47.25, 283 / 12.0), QPointF(1403.325 - 141.75, 992.25))},
        {"margins wider than the sheet cross",
         false,
         {"150", "100", "0", "0"},
         {992.25, 1403.325},
         QRectF(QPointF(708.75, 0), QPointF(519.75, 1403.325))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = {};
        PageSetupWindow& w = open();
        // Found by name here, so the case does not depend on A4's position in the list.
        w.paperBox().setCurrentIndex(w.paperBox().findText(QStringLiteral("A4")));
        for (MarginSide side : {LeftMargin, RightMargin, TopMargin, BottomMargin})
            type(w.marginBox(side), c.margins[side]);
        (c.landscape ? w.landscapeOption() : w.portraitOption()).setChecked(true);

        const PageSketch& sketch = w.sketch();
        EXPECT_NEAR(sketch.sheet().width(), c.sheet.width(), 0.01);
        EXPECT_NEAR(sketch.sheet().height(), c.sheet.height(), 0.01);
        const QRectF corners = sketch.marginRectangle();
        EXPECT_NEAR(corners.left(), c.corners.left(), 0.01);
        EXPECT_NEAR(corners.top(), c.corners.top(), 0.01);
        EXPECT_NEAR(corners.right(), c.corners.right(), 0.01);
        EXPECT_NEAR(corners.bottom(), c.corners.bottom(), 0.01);

        // On screen, 15 twips to the pixel: centred on its frame, the outline pure green where
        // the corners say, the part outside the box unseen.
        const QRect box = sketch.geometry();
        // Fifteen twips to the pixel on top of the twelfth: upright A4 is about 992.25 / 15 ≈ 66
        // by 1403.325 / 15 ≈ 94 pixels.
        EXPECT_NEAR(box.width(), c.sheet.width() / 15, 0.5);
        EXPECT_NEAR(box.height(), c.sheet.height() / 15, 0.5);
        EXPECT_NEAR(box.center().x(), sketch.parentWidget()->rect().center().x(), 1);
        EXPECT_NEAR(box.center().y(), sketch.parentWidget()->rect().center().y(), 1);
        // Grabs the widget as drawn and grows a bounding rectangle over every pure green pixel,
        // the colour of the margin outline.
        const QImage drawn = w.sketch().grab().toImage();
        QRect green;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) == qRgb(0, 255, 0))
                    green |= QRect(x, y, 1, 1);
        // The expected outline is scaled to pixels and normalized, because the crossing case has
        // left beyond right. It is then clipped to the image, so margin lines lying outside the
        // widget are not looked for.
        const QRectF seen = QRectF(c.corners.topLeft() / 15, c.corners.bottomRight() / 15)
                                .normalized()
                                .intersected(QRectF(0, 0, drawn.width() - 1, drawn.height() - 1));
        EXPECT_NEAR(green.left(), seen.left(), 1);
        EXPECT_NEAR(green.top(), seen.top(), 1);
        EXPECT_NEAR(green.right(), seen.right(), 1);
        EXPECT_NEAR(green.bottom(), seen.bottom(), 1);
    }
}

// Every label, radio button and push button is checked at its laid-out size against what its text
// needs. A button's text also needs twice the style's button margin.
TEST_F(PageSetupWindowTest, EveryCaptionAndItemShowsWhole)
{
    PageSetupWindow& w = open();
    for (QLabel* label : w.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_LE(label->fontMetrics().height(), label->height());
    }
    for (QRadioButton* option : w.findChildren<QRadioButton*>())
        EXPECT_LE(option->sizeHint().width(), option->width()) << option->text().toStdString();
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin, button->width())
            << button->text().toStdString();
    }
    // The option boxes show every item whole, in the box or, for 信封进纸器手动插入 alone, in
    // the tip while it is chosen; the list shows them all whole.
    for (QComboBox* box : w.findChildren<QComboBox*>()) {
        // Editable boxes, the printer and paper boxes among them, show what is typed and are not
        // checked here.
        if (box->isEditable())
            continue;
        // Measures the text field of the box as the style draws it; each item needs its text width
        // plus 2 pixels of room.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.rect = box->rect();
        const int field
            = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        for (int i = 0; i < box->count(); ++i) {
            const QString item = box->itemText(i);
            SCOPED_TRACE(item.toStdString());
            const int text = box->fontMetrics().horizontalAdvance(item);
            box->setCurrentIndex(i);
            if (item == QStringLiteral("信封进纸器手动插入"))
                EXPECT_EQ(box->toolTip(), item);
            else
                EXPECT_LE(text + 2, field);
        }
        // The list is opened so its viewport has its real width before each item's size hint is
        // compared with it.
        box->showPopup();
        for (int i = 0; i < box->count(); ++i) {
            const int wanted = box->view()->sizeHintForIndex(box->model()->index(i, 0)).width();
            EXPECT_GE(box->view()->viewport()->width(), wanted) << box->itemText(i).toStdString();
        }
        box->hidePopup();
    }
}

// Typing a width moves the paper box to 自定义大小, keeps the typed text and sets the printer's paper
// to the user-defined code at once. Confirming then saves 123 mm and the custom name.
TEST_F(PageSetupWindowTest, TypedPaperSizeSelectsCustomSizeAndStays)
{
    PageSetupWindow& w = open();
    type(w.widthBox(), QStringLiteral("123"));
    EXPECT_EQ(w.paperBox().currentText(), QStringLiteral("自定义大小"));
    EXPECT_EQ(w.widthBox().text(), QStringLiteral("123"));
    // 123 × 56.7 = 6974.1, truncated to 6974.
    EXPECT_EQ(page.paperWidthTwips, 6974); // 123 x 56.7 = 6974.1
    EXPECT_EQ(printer.paperSize(), UserDefinedPaperCode);
    w.confirmButton().click();
    EXPECT_EQ(page.paperWidthMm, 123);
    EXPECT_TRUE(pageFile().endsWith(Cp936::encode(QStringLiteral(",\"自定义大小\"\r\n"))));
}

// The size boxes read the leading number of the text: "abc" and "" give 0, and "12a" gives 12, or
// 680 twips. Negative and oversized lengths are refused when confirming, with one message, and the
// window stays open.
TEST_F(PageSetupWindowTest, SizeBoxTakesTheLeadingNumberOfAnyText)
{
    const struct {
        const char* name;
        QString typed;
        PageInt twipsWhileTyped;
        bool saved; // else 确 认 says why and the window stays open
        PageInt savedMm;
    } cases[] = {
        {"letters", "abc", 0, true, 0},
        {"empty", "", 0, true, 0},
        {"trailing letters", "12a", 680, true, 12},
        {"negative", "-5", -284, false, 0},
        // Typed key by key: the twips stay those of 9999999 mm, the last that fits.
        {"huge", "99999999999", 566999943, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page = {};
        prompts.messages.clear();
        PageSetupWindow& w = open(); // A4: 297 by 210
        type(w.lengthBox(), c.typed);
        // The box keeps exactly what was typed, even when it is not a number.
        EXPECT_EQ(w.lengthBox().text(), c.typed);
        EXPECT_EQ(page.paperLengthTwips, c.twipsWhileTyped);
        w.confirmButton().click();
        EXPECT_EQ(w.isVisible(), !c.saved);
        EXPECT_EQ(prompts.messages.size(), c.saved ? 0 : 1);
        if (c.saved) {
            EXPECT_EQ(page.paperLengthMm, c.savedMm);
        }
    }
}

TEST_F(PageSetupWindowTest, SpinnerStepsTheWholeNumberAsTyping)
{
    PageSetupWindow& w = open(); // A4: 297 by 210
    const QList<QToolButton*> arrows = w.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 14);
    arrows[0]->click(); // length up
    EXPECT_EQ(w.lengthBox().text(), QStringLiteral("298"));
    EXPECT_EQ(w.paperBox().currentText(), QStringLiteral("自定义大小"));
    type(w.marginBox(TopMargin), QStringLiteral("0.4"));
    arrows[7]->click(); // top margin down, not below 0
    EXPECT_EQ(w.marginBox(TopMargin).text(), QStringLiteral("0"));
}

// Every case starts from the lying A4 file. With the paper lying, the sheet is 297 wide and 210
// tall. A left margin of 277 plus the saved right 20 makes 297, and a top of 170 plus the saved
// bottom 40 makes 210, so neither leaves any page.
TEST_F(PageSetupWindowTest, ValueThatCannotBeSavedKeepsWindowOpenAndFileAsItWas)
{
    const struct {
        const char* name;
        std::optional<MarginSide> side; // none: the paper's length
        QString text;
    } cases[] = {{"letters", LeftMargin, "abc"},
                 {"trailing letters", TopMargin, "12a"},
                 {"huge", RightMargin, "99999999999"},
                 {"beyond any paper", BottomMargin, "-20000"},
                 {"left and right as wide as the lying paper", LeftMargin, "277"},
                 {"top and bottom as tall as the lying paper", TopMargin, "170"},
                 {"beyond the paper's far edge", TopMargin, "-211"},
                 {"a paper longer than printers print", std::nullopt, "3001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePageFile(QString::fromUtf8(SavedA4Landscape));
        prompts.messages.clear();
        PageSetupWindow& w = open();
        type(c.side ? w.marginBox(*c.side) : w.lengthBox(), c.text);
        w.confirmButton().click();
        // A refused value leaves the window open, gives exactly one message titled 墨舟 and leaves
        // page.dat byte for byte as saved.
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].title, QStringLiteral("墨舟"));
        EXPECT_EQ(pageFile(), pageFileBytes(QString::fromUtf8(SavedA4Landscape)));
    }
}

// Both the 取 消 button and the window's close box are checked. The model is loaded from the lying
// A4 file and copied before opening, so the restored model can be compared with that copy as a
// whole.
TEST_F(PageSetupWindowTest, CancelAndCloseBoxPutTheModelBack)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "取 消");
        page = {};
        writePageFile(QString::fromUtf8(SavedA4Landscape));
        page.load();
        const PageSettings before = page;
        PageSetupWindow& w = open();
        type(w.marginBox(LeftMargin), QStringLiteral("50"));
        type(w.lengthBox(), QStringLiteral("400"));
        w.portraitOption().setChecked(true);
        // Edits reach the model while the window is open: 50 × 56.7 = 2835 twips.
        EXPECT_EQ(page.marginsTwips.left, 2835);
        // close() returns bool, so it is cast to void to match click() in the conditional.
        closeBox ? (void)w.close() : w.cancelButton().click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(page.marginsMm.left, 10);
        // Restored from the saved 10 mm: 10 × 56.7 = 567 twips. The length likewise returns to
        // A4's 16839.
        EXPECT_EQ(page.marginsTwips.left, 567);
        EXPECT_EQ(page.paperLengthTwips, 16839);
        EXPECT_EQ(page.orientation, PageOrientation::Landscape);
        EXPECT_TRUE(page == before);
        EXPECT_EQ(pageFile(), pageFileBytes(QString::fromUtf8(SavedA4Landscape)));
    }
}

// Print saves page.dat and closes the window even when it cannot print. A copies count of 0 is
// stored as 1, and the colour choice is stored as well. With nothing to print or no installed
// printer, a single message says why. Otherwise the printer gets exactly one job in monochrome.
TEST_F(PageSetupWindowTest, PrintSavesClosesAndPrintsOrSaysWhyNot)
{
    // A printer with no devices at all.
    MemoryPrinter noPrinter(QList<MemoryPrinter::Device>{});
    struct Case {
        const char* name;
        QString text;
        Printer* printer;
        QString message; // empty: printed
    };
    const Case cases[] = {
        {"empty document", {}, &printer, QStringLiteral("没有可供打印的内容!")},
        {"no printer", QStringLiteral("墨舟"), &noPrinter, QStringLiteral("没有安装默认打印机!")},
        {"printed", QStringLiteral("墨舟"), &printer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(PageFileName);
        prompts.messages.clear();
        editor.setText(c.text);
        PageSetupWindow& w = open(*c.printer);
        w.showPrintButton(true);
        EXPECT_TRUE(w.printButton().isVisible());
        w.copiesBox().setEditText(QStringLiteral("0"));
        w.colourBox().setCurrentText(QStringLiteral("单色输出"));
        w.printButton().click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(QFile::exists(PageFileName));
        EXPECT_EQ(page.printCopies, 1);
        EXPECT_EQ(page.colourMode, PrinterColorMode::Monochrome);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages.isEmpty());
            EXPECT_EQ(printer.jobs.size(), 1);
            EXPECT_EQ(printer.colorModeInForce, PrinterColorMode::Monochrome);
        } else {
            ASSERT_EQ(prompts.messages.size(), 1);
            EXPECT_EQ(prompts.messages[0].text, c.message);
            EXPECT_EQ(prompts.messages[0].title, QStringLiteral("墨舟"));
        }
    }
}

// Needs a real CUPS queue that writes PDFs; the test is skipped when there is none. The PDF's page
// is always upright, so a lying 150 by 100 paper yields a 100 by 150 mm page. Points are
// millimetres × 72 / 25.4, so A3's 297 mm is about 841.9 points.
TEST_F(PageSetupWindowTest, PrintThroughCupsGivesPdfOnTheChosenPaper)
{
    SystemPrinter cups;
    if (!cups.selectPrinter(cupspdf::Queue))
        GTEST_SKIP() << "CUPS has no queue " << cupspdf::Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";
    struct Case {
        const char* name;
        QString paper; // chosen from the list; empty: the size typed
        QString length, width;
        bool landscape;
        QSizeF mm; // the paper standing upright, as the PDF's page holds it
    };
    const Case cases[] = {
        // clang-format off
        {"A3 from the list", QStringLiteral("A3"), {}, {}, false, {297, 420}},
        {"B5 from the list", QStringLiteral("B5 (ISO)"), {}, {}, false, {176, 250}},
        // clang-format on
        {"typed size", {}, QStringLiteral("150"), QStringLiteral("100"), false, {100, 150}},
        {"typed size lying", {}, QStringLiteral("150"), QStringLiteral("100"), true, {100, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page = {};
        // The marker text lets each case's PDF be told apart from those of the other cases.
        const QString marker = QStringLiteral("页面设置打印：%1").arg(QString::fromUtf8(c.name));
        editor.setText(marker);
        PageSetupWindow& w = open(cups);
        w.showPrintButton(true);
        w.printerBox().setEditText(cupspdf::Queue);
        if (c.paper.isEmpty()) {
            type(w.lengthBox(), c.length);
            type(w.widthBox(), c.width);
        } else {
            const int index = w.paperBox().findText(c.paper, Qt::MatchExactly);
            ASSERT_GE(index, 0);
            w.paperBox().setCurrentIndex(index);
        }
        (c.landscape ? w.landscapeOption() : w.portraitOption()).setChecked(true);
        const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
        w.printButton().click();
        EXPECT_TRUE(prompts.messages.isEmpty());

        const QString pdf = cupspdf::awaitPdf(sent, marker);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << cupspdf::Folder.toStdString();
        const QSizeF points = cupspdf::pageSize(pdf);
        EXPECT_NEAR(points.width(), c.mm.width() * 72 / 25.4, 1.0);
        EXPECT_NEAR(points.height(), c.mm.height() * 72 / 25.4, 1.0);
        // Lying, the lines run along the paper's length.
        const QRectF word = cupspdf::firstWordBox(pdf);
        // On lying paper the text is turned, so the first word's box is taller than it is wide.
        EXPECT_EQ(word.height() > word.width(), c.landscape) << word.width() << " x " << word.height();
    }
}

namespace {

// Allows one pixel either way between the centre of the window's frame and the centre of the
// screen's available area.
bool centredOnScreen(const QWidget& window)
{
    const QRect area = window.screen()->availableGeometry();
    const QPoint offset = window.frameGeometry().center() - area.center();
    return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
}

} // namespace

// Without page.dat nothing says which paper is in use: the printer's own default is.
TEST_F(PageSetupWindowTest, FirstRunStartsOnThePrintersDefaultPaper)
{
    // With no page.dat, the device's default paper index chooses the paper, and -1 falls back to
    // A4. A page.dat with an empty paper name is not overridden by that default; the paper shown
    // is Letter, 279 by 216.
    struct Case {
        const char* name;
        int defaultPaper;
        QString file;
        QString paper, length, width;
    };
    const Case cases[] = {
        {"default A3", 2, {}, "A3", "420", "297"},
        {"default A5", 3, {}, "A5", "210", "148"},
        {"no default", -1, {}, "A4", "297", "210"},
        {"page.dat without a paper name keeps its list position", 2,
         QStringLiteral("1,2,3,4,1,0,0,0,1,\"内存打印机\",\"\"\r\n"), QPageSize(QPageSize::Letter).name(), "279",
         "216"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithPageFile(c.file);
        MemoryPrinter::Device device = MemoryPrinter::standardDevice();
        device.defaultPaper = c.defaultPaper;
        MemoryPrinter withDefault({device});
        PageSetupWindow& w = open(withDefault);
        EXPECT_EQ(w.paperBox().currentText(), c.paper);
        EXPECT_EQ(w.lengthBox().text(), c.length);
        EXPECT_EQ(w.widthBox().text(), c.width);
        // The window is destroyed while withDefault, local to this iteration, still exists.
        window.reset();
    }
}

TEST_F(PageSetupWindowTest, FirstRunOnCupsShowsTheQueuesDefaultMedia)
{
    SystemPrinter cups;
    if (!cups.selectPrinter(cupspdf::Queue))
        GTEST_SKIP() << "CUPS has no queue " << cupspdf::Queue.toStdString();
    // The queue's default size as CUPS reports it, in millimetres. An empty size fails the test
    // rather than letting it pass on nothing.
    const QSize mm = cupspdf::defaultMediaMm();
    ASSERT_FALSE(mm.isEmpty()) << "CUPS's own word on the queue's default paper";

    startWithPageFile({});
    PageSetupWindow& w = open(cups); // on the printer in use, the queue
    EXPECT_EQ(w.printerBox().currentText(), cupspdf::Queue);
    EXPECT_EQ(w.lengthBox().text(), QString::number(mm.height()));
    EXPECT_EQ(w.widthBox().text(), QString::number(mm.width()));
    // Guards against the window simply falling back to the first paper of its list.
    EXPECT_NE(w.paperBox().currentText(), w.paperBox().itemText(0)) << "not the list's first paper";
}

namespace {

// A printer that remembers every question about its devices, as CUPS answers each one over its
// socket.
class AskedPrinter : public MemoryPrinter {
public:
    using MemoryPrinter::MemoryPrinter;
    // Mutable, since the overridden const queries must append to it.
    mutable QStringList asked; // "installed", or the device whose papers were asked for

protected:
    QStringList installedPrinters() const override
    {
        asked << QStringLiteral("installed");
        return MemoryPrinter::installedPrinters();
    }
    std::optional<QList<QPageSize>> pageSizesOf(const QString& deviceName) const override
    {
        asked << deviceName;
        return MemoryPrinter::pageSizesOf(deviceName);
    }
};

} // namespace

// A name typed into 打印机 a key at a time asks the printer nothing until it names a printer of the
// list, and the papers of a printer are asked for once.
TEST_F(PageSetupWindowTest, TypingAPrinterNameAsksOnlyAboutListedPrinters)
{
    startWithPageFile({});
    MemoryPrinter::Device laser = MemoryPrinter::standardDevice();
    laser.name = QStringLiteral("laser-a4");
    AskedPrinter asked({MemoryPrinter::standardDevice(), laser});
    PageSetupWindow& w = open(asked);
    const QString name = laser.name;
    const int papers = w.paperBox().count();
    for (int round = 0; round < 2; ++round) {
        asked.asked.clear();
        w.printerBox().clearEditText();
        // "las" names no printer, so the paper list shrinks to the custom entry alone and no
        // question goes to the printer. "er-a4" then completes the name.
        QTest::keyClicks(w.printerBox().lineEdit(), name.first(3));
        EXPECT_EQ(w.paperBox().count(), 1) << "only 自定义大小 for a name that is no printer";
        EXPECT_TRUE(asked.asked.isEmpty()) << asked.asked.join(u' ').toStdString();
        QTest::keyClicks(w.printerBox().lineEdit(), name.sliced(3));
        EXPECT_EQ(w.paperBox().count(), papers);
        // Choosing the printer fills the list again and selects its item 1.
        EXPECT_EQ(w.paperBox().currentIndex(), 1);
        if (round == 0)
            continue;
        // The printer in force is not chosen again; choosing its paper reads its sizes, its list
        // comes from the first time.
        EXPECT_FALSE(asked.asked.contains(QStringLiteral("installed")));
        // The second time, the installed list is not asked for again, and laser-a4's papers are
        // asked about at most twice.
        EXPECT_LE(asked.asked.count(name), 2) << asked.asked.join(u' ').toStdString();
    }
}

// Typing in the paper box chooses no paper: the committed paper's size comes back into the size
// boxes, and the window, wherever it was moved, stands in the middle of the screen again.
TEST_F(PageSetupWindowTest, TypingInThePaperBoxPutsTheCommittedPapersSizeBackAndCentres)
{
    struct Case {
        const char* name;
        QString file;
        bool chooseCustom;
        QString length, width;
    };
    const Case cases[] = {
        {"saved A4 with sizes of its own", QStringLiteral("0,0,0,0,1,300,200,9,0,\"内存打印机\",\"A4\"\r\n"), false,
         "297", "210"},
        {"自定义大小 committed", {}, true, "150", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithPageFile(c.file);
        PageSetupWindow& w = open();
        if (c.chooseCustom) {
            type(w.lengthBox(), QStringLiteral("150"));
            type(w.widthBox(), QStringLiteral("100"));
        } else {
            ASSERT_EQ(w.lengthBox().text(), QStringLiteral("300"));
        }
        EXPECT_TRUE(centredOnScreen(w));
        // Moved away, so the last check proves the window was centred again and not merely left
        // where it opened.
        w.move(0, 0);
        const QSizeF sketchBefore = w.sketch().sheet();
        QTest::keyClicks(w.paperBox().lineEdit(), QStringLiteral("B"));
        EXPECT_EQ(w.lengthBox().text(), c.length);
        EXPECT_EQ(w.widthBox().text(), c.width);
        EXPECT_NEAR(w.sketch().sheet().height(), c.length.toDouble() * 56.7 / 12, 0.01);
        // Only the saved case changes size (300 to 297), so an unchanged sketch is allowed when
        // the custom size was committed.
        EXPECT_TRUE(c.chooseCustom || w.sketch().sheet() != sketchBefore);
        EXPECT_TRUE(centredOnScreen(w));
        window.reset();
    }
}
