#include "platform/memoryprinter.h"
#include "platform/richtextbox.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"
#include "support/pagination.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>
#include <algorithm>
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
        page.paperWidthTwips = A4Width;
        page.paperLengthTwips = A4Length;
        page.orientation = PageOrientation::Portrait;
    }

    MemoryPrinter printer;
    PageSettings page;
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
        PageOrientation orientation;
        PrinterOrientation printed;
        QSize paper;
        QSize pixels;
    };
    for (const Case& c :
         {Case{PageOrientation::Portrait, PrinterOrientation::Portrait, {A4Width, A4Length}, {794, 1123}},
          Case{PageOrientation::Landscape, PrinterOrientation::Landscape, {A4Length, A4Width}, {1123, 794}}}) {
        SCOPED_TRACE(int(c.orientation));
        page.orientation = c.orientation;
        const PreviewPages pages = PreviewRichText(printer, page, *document, Margin, Margin, Margin, Margin);
        EXPECT_EQ(printer.orientation(), c.printed);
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

// A long document with formats, pictures and bullets, copied and laid out in steps, gives the pages
// of the document's own copy, drawn alike.
TEST_F(PageRenderTest, ALongDocumentIsPreviewedAsItsCopy)
{
    RichTextBox box;
    box.setText(QString(chineseText(1200)).replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
    const int length = box.TextLength();
    ASSERT_GT(length, 3 << 16) << "more than a few pieces";
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (const int at : {5, length / 3, length / 2, length - 10}) {
        box.setSelStart(at);
        box.setSelLength(300);
        box.setSelAlignment(ParagraphAlignment::Centre);
        box.setSelBold(true);
        box.setSelIndent(600);
        box.setSelBullet(true);
        box.setSelFontSize(20);
        box.setSelStart(at + 40);
        box.insertPicture(picture);
    }
    const QTextDocument& document = *box.document();
    const PreviewPages pages = PreviewRichText(printer, page, document, Margin, Margin, Margin, Margin);

    PageFormatter copy(document);
    const TwipsRect area{Margin, Margin, A4Width - Margin, A4Length - Margin};
    std::vector<int> starts;
    for (int from = 0;;) {
        starts.push_back(from);
        const int next = copy.formatRange(nullptr, area, from);
        if (next >= copy.endPosition() || next <= from)
            break;
        from = next;
    }
    ASSERT_EQ(pages.pageStarts(), starts);
    for (const int index : {0, pages.count() / 2, pages.count() - 1}) {
        QImage drawn(pages.pixelSize(), QImage::Format_RGB32);
        drawn.setDotsPerMeterX(3780);
        drawn.setDotsPerMeterY(3780);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        copy.formatRange(&painter, area, starts[std::size_t(index)], QRectF(drawn.rect()));
        painter.end();
        EXPECT_EQ(pages.page(index), drawn) << index;
    }
}

// A paragraph the control holds in many blocks breaks its pages as Qt breaks the one paragraph,
// laid out a piece at a time: no step lays out more than a few thousand of its characters.
TEST_F(PageRenderTest, LongParagraphBreaksAsOneParagraphLaidOutAPieceAtATime)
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

    const PreviewPages held = PreviewRichText(printer, page, *box.document(), Margin, Margin, Margin, Margin);
    QImage screen = surface(96);
    const QSizeF area(A4Width - 2 * Margin, A4Length - 2 * Margin);
    EXPECT_GT(held.count(), 3);
    EXPECT_EQ(pageTexts(*box.document(), held.pageStarts()), pageTexts(whole, qtPageStarts(whole, screen, area)));

    PageFormatter formatter(*box.document());
    formatter.formatRange(nullptr, {Margin, Margin, A4Width - Margin, A4Length - Margin}, 0);
    EXPECT_GE(formatter.volumeCount(), longParagraph.size() / (2 * PieceCharacters));
}

// Joining the blocks of a long paragraph tells how far it got every few thousand characters, as
// each step of a layout does, so that the window goes on between them.
TEST_F(PageRenderTest, JoiningALongParagraphTellsItsShareAsOftenAsALayoutStep)
{
    const QString longParagraph = chineseText(4000).remove(QChar::ParagraphSeparator).left(400'000);
    RichTextBox box;
    box.setText(longParagraph);
    ASSERT_GT(box.document()->blockCount(), 64) << "the control holds the paragraph in many blocks";
    std::vector<double> shares;
    const JoinedCopy joined(std::unique_ptr<QTextDocument>(box.document()->clone()),
                            [&](double share) { shares.push_back(share); });
    EXPECT_EQ(joined.document->blockCount(), 1);
    EXPECT_GE(shares.size(), std::size_t(longParagraph.size() / (2 * PieceCharacters)));
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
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
        EXPECT_EQ(PreviewRichText(printer, page, *c.document, c.left, c.top, c.right, c.bottom).count(), 1);
        PrintRichText(printer, page, *c.document, c.left, c.top, c.right, c.bottom);
        ASSERT_FALSE(printer.jobs.isEmpty());
        EXPECT_EQ(printer.jobs.last().size(), 1);
    }
}

namespace {

// Where the ink of a page begins and ends, across and down, in millimetres of the image.
QRectF inkMm(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double mm = 25.4 / image.logicalDpiX();
    return QRectF(QPointF(left * mm, top * mm), QPointF((right + 1) * mm, (bottom + 1) * mm));
}

} // namespace

// The printer's pages are the preview's, at the printer's resolution: they break at the same
// places and show indents at the same size.
TEST_F(PageRenderTest, PrintedPagesAreThePreviewsPages)
{
    RichTextBox box;
    box.setText(chineseText(120).replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
    box.setSelStart(0);
    box.setSelLength(int(box.Text().size()));
    box.setSelIndent(2268); // 40 mm
    box.setSelRightIndent(567);
    page.printCopies = 2;
    page.colourMode = PrinterColorMode::Monochrome;
    page.orientation = PageOrientation::Landscape;
    const PreviewPages preview = PreviewRichText(printer, page, *box.document(), Margin, Margin, Margin, Margin);
    printer.calls.clear();
    PrintRichText(printer, page, *box.document(), Margin, Margin, Margin, Margin, {.name = QStringLiteral("页面.txt")});

    ASSERT_EQ(printer.jobs.size(), 1);
    const QList<QImage>& printed = printer.jobs[0];
    ASSERT_EQ(printed.size(), preview.count());
    ASSERT_GT(printed.size(), 3);
    // The printed image starts at the printable area's corner, 5 mm and 4 mm into the paper.
    const QPointF printable(5, 4);
    for (int page : {0, preview.count() / 2}) {
        SCOPED_TRACE(page);
        const QRectF shown = inkMm(preview.page(page));
        const QRectF onPaper = inkMm(printed[page]).translated(printable);
        EXPECT_NEAR(shown.left(), 25 + 40, 0.5);
        EXPECT_NEAR(onPaper.left(), shown.left(), 0.5);
        EXPECT_NEAR(onPaper.right(), shown.right(), 0.5);
        EXPECT_NEAR(onPaper.top(), shown.top(), 0.5);
        EXPECT_NEAR(onPaper.bottom(), shown.bottom(), 0.5);
    }

    QStringList expected{"JobName=页面.txt", "PaperSize=256",
                         "ColorMode=1",      "Copies=2",
                         "Orientation=2",    "Print",
                         "ScaleMode=1",      QStringLiteral("ScaleSize=%1,%2").arg(A4Length).arg(A4Width)};
    for (int page = 1; page < preview.count(); ++page)
        expected << "NewPage"
                 << "Print";
    expected << "EndDoc";
    EXPECT_EQ(printer.calls, expected);
    EXPECT_EQ(printer.copiesInForce, 2);
    EXPECT_EQ(printer.colorModeInForce, PrinterColorMode::Monochrome);
}

TEST_F(PageRenderTest, ModelWithoutOrientationKeepsThePrintersOwn)
{
    const auto document = chineseDocument(chineseText(10));
    printer.setOrientation(PrinterOrientation::Landscape);
    page.orientation = PageOrientation::Unset;
    printer.calls.clear();
    EXPECT_EQ(PreviewRichText(printer, page, *document, Margin, Margin, Margin, Margin).paperTwips(),
              QSize(A4Length, A4Width));
    PrintRichText(printer, page, *document, Margin, Margin, Margin, Margin);
    EXPECT_FALSE(printer.calls.join(' ').contains("Orientation="));
    // Nor do a colour mode and a copy count that no page setup confirmed.
    EXPECT_FALSE(printer.calls.join(' ').contains("ColorMode="));
    EXPECT_FALSE(printer.calls.join(' ').contains("Copies="));
    EXPECT_TRUE(printer.calls.contains(QStringLiteral("ScaleSize=%1,%2").arg(A4Length).arg(A4Width)));
}

// The preview draws only the part of a page in sight; that part looks as it does in the whole.
TEST_F(PageRenderTest, APartOfAPageDrawsAsInTheWholePage)
{
    const auto document = chineseDocument(chineseText(40));
    const PreviewPages pages = PreviewRichText(printer, page, *document, Margin, Margin, Margin, Margin);
    for (double scale : {1.0, 1.5, 0.3}) {
        SCOPED_TRACE(scale);
        const QImage whole = pages.page(0, scale);
        const QRect part(whole.width() / 3, whole.height() / 4, whole.width() / 3, whole.height() / 5);
        QImage drawn = whole.copy();
        drawn.fill(Qt::red);
        QPainter painter(&drawn);
        pages.draw(painter, 0, scale, part);
        painter.end();
        EXPECT_EQ(drawn.copy(part), whole.copy(part));
        EXPECT_TRUE(hasInk(drawn.copy(part)));
        EXPECT_EQ(drawn.pixelColor(part.left() - 1, part.top()), QColor(Qt::red)) << "nothing drawn beside the part";
    }
}

// Any paper size may stand in the page setup's boxes, confirmed or still being typed; a picture of
// a page too large for memory is drawn smaller, a paper of a size people print on as asked.
TEST_F(PageRenderTest, APageTooLargeForMemoryIsPicturedSmaller)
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
        {"A4 at 200%", A4Width, A4Length, 2.0, {1588, 2245}}, {"A0 at 200%", 47685, 67416, 2.0, {6358, 8989}},
        {"10 m long at 200%", A4Width, 567000, 2.0, {}},      {"10 m square", 567000, 567000, 1.0, {}},
        {"1234567 mm typed", A4Width, 69999948, 1.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.paperWidthTwips = c.width;
        page.paperLengthTwips = c.length;
        const PreviewPages pages = PreviewRichText(printer, page, *document, Margin, Margin, Margin, Margin);
        const QSize size = pages.page(0, c.scale).size();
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
    }
}

namespace {

std::vector<int> formatterPageStarts(PageFormatter& formatter, const TwipsRect& area)
{
    std::vector<int> starts;
    for (int from = 0;;) {
        starts.push_back(from);
        const int next = formatter.formatRange(nullptr, area, from);
        if (next >= formatter.endPosition() || next <= from)
            return starts;
        from = next;
    }
}

} // namespace

// Paragraphs with space around them, first-line indents, justified lines, bullets, pictures and
// large letters, and paragraphs far taller than a small volume.
void fillWithMixedParagraphs(QTextDocument& document)
{
    const QStringList paragraphs = chineseText(120).split(QChar::ParagraphSeparator);
    document.setDefaultFont(QFont(QStringLiteral("宋体"), 12));
    QTextCursor cursor(&document);
    QImage picture(40, 90, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), picture);
    const QString tall = chineseText(400).remove(QChar::ParagraphSeparator).left(6000);
    for (int i = 0; i < paragraphs.size(); ++i) {
        QTextBlockFormat format;
        format.setTopMargin(i % 3 * 7);
        format.setBottomMargin(i % 4 * 5);
        format.setTextIndent(i % 5 == 0 ? 32 : 0);
        format.setAlignment(i % 2 ? Qt::AlignJustify : Qt::AlignLeft);
        if (i > 0)
            cursor.insertBlock(format);
        else
            cursor.setBlockFormat(format);
        QTextCharFormat letters;
        letters.setFontPointSize(i % 7 == 3 ? 28 : 12);
        cursor.insertText(i % 40 == 10 ? tall : paragraphs[i], letters);
        if (i % 9 == 4)
            cursor.insertImage(QStringLiteral("picture"));
        if (i % 20 == 10)
            cursor.createList(QTextListFormat::ListDisc);
    }
}

namespace {

// Paragraphs laid out whole, however long; and a piece at a time, pieces of a line or two, so
// that a piece may be too short to cut and the next goes on in the same paragraph.
constexpr int Whole = 1 << 30;
constexpr int SmallPieces = 30;

} // namespace

// Laid out as many small volumes, the copy breaks its pages as laid out whole: across paragraphs
// with space around them, first-line indents, justified lines, bullets, pictures and large
// letters, and across paragraphs far taller than a volume, cut between volumes. So it does with
// its long paragraphs laid out a piece at a time.
TEST_F(PageRenderTest, VolumesBreakPagesAsTheWholeCopy)
{
    QTextDocument document;
    fillWithMixedParagraphs(document);

    constexpr double VolumeHeight = 300;
    const TwipsRect area{Margin, Margin, 8000, 9000};
    PageFormatter whole(document, VolumeHeightPixels, Whole);
    PageFormatter volumes(document, VolumeHeight, Whole);
    PageFormatter pieces(document, VolumeHeightPixels, SmallPieces);
    const std::vector<int> starts = formatterPageStarts(whole, area);
    ASSERT_EQ(whole.volumeCount(), 1);
    ASSERT_GT(starts.size(), 30u);
    EXPECT_EQ(formatterPageStarts(volumes, area), starts);
    EXPECT_GT(volumes.volumeCount(), int(starts.size())) << "pages span the volumes' seams";
    EXPECT_EQ(formatterPageStarts(pieces, area), starts);
    EXPECT_GT(pieces.volumeCount(), int(starts.size())) << "pages span the pieces' seams";
}

// Drawn from many small volumes, or with its long paragraphs laid out a piece at a time, every
// page looks as drawn from one: no line of a paragraph cut between volumes is lost or doubled, a
// justified line before a cut stays justified, and no page shows a line of its neighbours.
TEST_F(PageRenderTest, VolumesDrawPagesAsTheWholeCopy)
{
    QTextDocument document;
    fillWithMixedParagraphs(document);

    const TwipsRect area{Margin, Margin, 8000, 9000};
    PageFormatter whole(document, VolumeHeightPixels, Whole);
    PageFormatter volumes(document, 300, Whole);
    PageFormatter pieces(document, VolumeHeightPixels, SmallPieces);
    const auto drawn = [&area](PageFormatter& formatter, int from) {
        QImage image(area.right / 15 + 60, area.bottom / 15 + 60, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter painter(&image);
        formatter.formatRange(&painter, area, from);
        return image;
    };
    const QImage blank = drawn(whole, whole.endPosition());
    const std::vector<int> starts = formatterPageStarts(whole, area);
    ASSERT_GT(starts.size(), 30u);
    for (std::size_t page = 0; page < starts.size(); ++page) {
        const QImage expected = drawn(whole, starts[page]);
        ASSERT_NE(expected, blank);
        EXPECT_TRUE(drawn(volumes, starts[page]) == expected) << "page " << page + 1;
        EXPECT_TRUE(drawn(pieces, starts[page]) == expected) << "page " << page + 1 << " from pieces";
        const int top = area.top / 15 - 1;
        const int bottom = area.bottom / 15 + 1;
        EXPECT_TRUE(expected.copy(0, 0, expected.width(), top) == blank.copy(0, 0, blank.width(), top))
            << "the top margin of page " << page + 1;
        EXPECT_TRUE(expected.copy(0, bottom, expected.width(), expected.height() - bottom)
                    == blank.copy(0, bottom, blank.width(), blank.height() - bottom))
            << "the bottom margin of page " << page + 1;
    }
}
