#include "pagination.h"
#include "platform/memoryprinter.h"
#include "platform/richtextbox.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"

#include <QTextCursor>
#include <gtest/gtest.h>

using namespace pagination;

namespace {

constexpr int A4Width = 11907;
constexpr int A4Length = 16839;
constexpr int Margin = 1417; // 25 mm

class PageRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPageModel();
        PaperWidthTwips = A4Width;
        PaperLengthTwips = A4Length;
        PageOrientation = 1;
    }
    void TearDown() override { ResetPageModel(); }

    MemoryPrinter printer;
};

// The text of each page, paragraph breaks left out, so that documents holding a paragraph in
// one block or in several read alike.
QStringList pageTexts(const QTextDocument& document, const std::vector<int>& starts)
{
    const QString text = document.toRawText();
    QStringList pages;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : int(text.size());
        pages.append(text.mid(starts[i], end - starts[i]).remove(QChar::ParagraphSeparator));
    }
    return pages;
}

} // namespace

TEST_F(PageRenderTest, PreviewBreaksPagesWhereQtDoesInBothOrientations)
{
    const auto document = chineseDocument(chineseText(160));
    struct Case {
        int orientation;
        QSize paper;
        QSize pixels;
    };
    for (const Case& c : {Case{1, {A4Width, A4Length}, {794, 1123}}, Case{2, {A4Length, A4Width}, {1123, 794}}}) {
        SCOPED_TRACE(c.orientation);
        PageOrientation = c.orientation;
        const PreviewPages pages = PreviewRichText(printer, *document, Margin, Margin, Margin, Margin);
        EXPECT_EQ(int(printer.orientation()), c.orientation);
        EXPECT_EQ(pages.paperTwips(), c.paper);

        QImage screen = surface(96);
        const QSizeF area(c.paper.width() - 2 * Margin, c.paper.height() - 2 * Margin);
        EXPECT_EQ(pages.pageStarts(), qtPageStarts(*document, screen, area));
        EXPECT_GT(pages.count(), 10);

        const QImage last = pages.page(pages.count() - 1);
        EXPECT_EQ(last.size(), c.pixels);
        EXPECT_TRUE(hasInk(last));
        EXPECT_EQ(pages.page(0, 0.5).size(), pages.pixelSize(0.5));
    }
}

TEST_F(PageRenderTest, LongParagraphBreaksAsOneParagraph)
{
    const QString longParagraph = chineseText(400).remove(QChar::ParagraphSeparator).left(40000);
    const QString text = QStringLiteral("开头\r\n") + longParagraph + QStringLiteral("\r\n结尾");
    RichTextBox box;
    box.setText(text);
    ASSERT_GT(box.document()->blockCount(), 3) << "the control holds the paragraph in several blocks";

    QTextDocument whole;
    whole.setDefaultFont(box.document()->defaultFont());
    QTextCursor cursor(&whole);
    cursor.setBlockFormat(box.document()->begin().blockFormat());
    cursor.insertText(QString(text).replace(QStringLiteral("\r\n"), QChar(QChar::ParagraphSeparator)),
                      box.document()->begin().begin().fragment().charFormat());

    const PreviewPages held = PreviewRichText(printer, *box.document(), Margin, Margin, Margin, Margin);
    const PreviewPages plain = PreviewRichText(printer, whole, Margin, Margin, Margin, Margin);
    EXPECT_GT(held.count(), 3);
    EXPECT_EQ(pageTexts(*box.document(), held.pageStarts()), pageTexts(whole, plain.pageStarts()));
}

TEST_F(PageRenderTest, PagesThatCannotProgressEndTheLoop)
{
    const auto empty = chineseDocument(QString());
    const auto text = chineseDocument(chineseText(40));
    struct Case {
        const char* name;
        const QTextDocument* document;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"empty document", empty.get(), Margin, Margin, Margin, Margin},
        {"margins wider than the paper", text.get(), 6000, Margin, 6000, Margin},
        {"margins taller than the paper", text.get(), Margin, 8500, Margin, 8500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreviewRichText(printer, *c.document, c.left, c.top, c.right, c.bottom).count(), 1);
        PrintRichText(printer, *c.document, c.left, c.top, c.right, c.bottom);
        ASSERT_FALSE(printer.jobs.isEmpty());
        EXPECT_EQ(printer.jobs.last().size(), 1);
    }
}

TEST_F(PageRenderTest, PrintedPagesFollowQtPaginationAtThePrintersResolution)
{
    const auto document = chineseDocument(chineseText(120));
    PrintCopies = 2;
    PrintColorMode = 1;
    PageOrientation = 2;
    PrintRichText(printer, *document, Margin, Margin, Margin, Margin);

    QImage device = surface(printer.dotsPerInch());
    const QSizeF area(A4Length - 2 * Margin, A4Width - 2 * Margin);
    const int pages = int(qtPageStarts(*document, device, area).size());
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].size(), pages);
    for (const QImage& page : printer.jobs[0])
        EXPECT_TRUE(hasInk(page));

    QStringList expected{"PaperSize=256", "ColorMode=1", "Copies=2", "Orientation=2", "Print", "ScaleMode=1",
                         QStringLiteral("ScaleSize=%1,%2").arg(A4Length).arg(A4Width)};
    for (int page = 1; page < pages; ++page)
        expected << "NewPage" << "Print";
    expected << "EndDoc";
    EXPECT_EQ(printer.calls, expected);
    EXPECT_EQ(printer.copiesInForce, 2);
    EXPECT_EQ(printer.colorModeInForce, PrinterColorMode::Monochrome);
}

TEST_F(PageRenderTest, ModelWithoutOrientationKeepsThePrintersOwn)
{
    const auto document = chineseDocument(chineseText(10));
    printer.setOrientation(PrinterOrientation::Landscape);
    PageOrientation = 0;
    printer.calls.clear();
    EXPECT_EQ(PreviewRichText(printer, *document, Margin, Margin, Margin, Margin).paperTwips(), QSize(A4Length, A4Width));
    PrintRichText(printer, *document, Margin, Margin, Margin, Margin);
    EXPECT_FALSE(printer.calls.join(' ').contains("Orientation="));
    EXPECT_TRUE(printer.calls.contains(QStringLiteral("ScaleSize=%1,%2").arg(A4Length).arg(A4Width)));
}

// Any paper size may stand in the page setup's boxes, confirmed or still being typed; a preview of
// a paper too large for memory draws it smaller, a paper of a size people print on as asked.
TEST_F(PageRenderTest, APaperTooLargeForMemoryIsPreviewedSmaller)
{
    const auto document = chineseDocument(chineseText(3));
    struct Case {
        const char* name;
        int width;
        int length;
        double scale;
        QSize asked; // pixels at the scale; empty where the paper is drawn smaller
    };
    const Case cases[] = {
        {"A4 at 200%", A4Width, A4Length, 2.0, {1588, 2245}},
        {"A0 at 200%", 47685, 67416, 2.0, {6358, 8989}},
        {"10 m long at 200%", A4Width, 567000, 2.0, {}},
        {"10 m square", 567000, 567000, 1.0, {}},
        {"1234567 mm typed", A4Width, 69999948, 1.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaperWidthTwips = c.width;
        PaperLengthTwips = c.length;
        const PreviewPages pages = PreviewRichText(printer, *document, Margin, Margin, Margin, Margin);
        const QSize size = pages.pixelSize(c.scale);
        if (!c.asked.isEmpty()) {
            EXPECT_EQ(size, c.asked);
        } else {
            EXPECT_LE(qint64(size.width()) * size.height(), qint64(64) << 20);
            EXPECT_LE(std::max(size.width(), size.height()), 32767);
            EXPECT_GT(size.width(), 0);
            // In the paper's own proportions, but for the rounding of each side to whole pixels.
            const double ratio = double(c.length) / c.width;
            EXPECT_NEAR(size.height(), size.width() * ratio, 0.5 * ratio + 1);
        }
        const QImage page = pages.page(0, c.scale);
        EXPECT_EQ(page.size(), size);
    }
}
