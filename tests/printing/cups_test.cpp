// A real print job through CUPS to the PDF printer that scripts/start-cups.sh sets up.
#include "conversion/apperror.h"
#include "platform/activebar.h"
#include "platform/richtextbox.h"
#include "platform/stopkey.h"
#include "platform/symbolfonts.h"
#include "platform/systemprinter.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"
#include "printing/previewwindow.h"
#include "support/cupspdf.h"
#include "support/pagination.h"
#include "support/scriptedprompts.h"

#include <QFont>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>
#include <gtest/gtest.h>

using namespace cupspdf;
using namespace pagination;

namespace {

// The page settings and the printer on portrait A4, as after a page setup.
PageSettings useA4Portrait(Printer& printer)
{
    PageSettings page;
    page.paperWidthTwips = 11907;
    page.paperLengthTwips = 16839;
    page.orientation = PageOrientation::Portrait;
    printer.setWidth(page.paperWidthTwips);
    printer.setHeight(page.paperLengthTwips);
    return page;
}

} // namespace

TEST(CupsPrinting, RealJobGivesPdfOfTheSamePagesAndText)
{
    SystemPrinter printer;
    if (!printer.selectPrinter(Queue))
        GTEST_SKIP() << "CUPS has no queue " << Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";

    QString text;
    for (int paragraph = 1; paragraph <= 120; ++paragraph)
        text += QStringLiteral("第%1段：中文打印测试，墨舟把文档送往打印机。\n").arg(paragraph);
    text.chop(1);
    const auto document = chineseDocument(text);

    const PageSettings a4 = useA4Portrait(printer);
    const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
    PrintRichText(printer, a4, *document, 1417, 1417, 1417, 1417);

    const QString pdf = awaitPdf(sent, document->firstBlock().text());
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
    QImage device = surface(96); // printed pages break where the preview's do
    const std::vector<int> starts = qtPageStarts(*document, device, QSizeF(11907 - 2834, 16839 - 2834));
    ASSERT_GT(starts.size(), 2u);
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QStringLiteral("Pages:           %1\n").arg(starts.size())));

    for (std::size_t page = 0; page < starts.size(); ++page) {
        const QTextBlock first = document->findBlock(starts[page]);
        const QString number = QString::number(page + 1);
        const QString pageText = withoutBlanks(run("pdftotext", {"-f", number, "-l", number, pdf, "-"}));
        EXPECT_TRUE(pageText.startsWith(withoutBlanks(first.text()))) << "page " << page + 1;
    }
    const QString all = withoutBlanks(run("pdftotext", {pdf, "-"}));
    EXPECT_EQ(all, withoutBlanks(document->toPlainText()));
}

namespace {

// The leftmost column with ink in the rows of the page image's first line of text, in mm.
double inkLeftMm(const QImage& page, int fromRow, int rows)
{
    for (int x = 0; x < page.width(); ++x)
        for (int y = fromRow; y < std::min(page.height(), fromRow + rows); ++y)
            if (qGray(page.pixel(x, y)) < 160)
                return x * 25.4 / page.logicalDpiX();
    return -1;
}

constexpr double PointsPerMm = 72 / 25.4;

} // namespace

// In paper-size mode the margins stand in the text as paragraph indents and the page is printed
// from the paper's edges; without a mode the page has margins and a paragraph may be indented
// besides. Either way the paper shows the indent where the preview does, and every character
// reads back from the PDF: in bold, in the bold 宋体 lacks, in the symbol fonts.
TEST(CupsPrinting, IndentsPrintWhereThePreviewShowsThemAndEveryCharacterReadsBack)
{
    SystemPrinter printer;
    if (!printer.selectPrinter(Queue))
        GTEST_SKIP() << "CUPS has no queue " << Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";
    ASSERT_TRUE(registerSymbolFonts());
    constexpr int Margin = 1134; // 20 mm
    struct Case {
        const char* name;
        bool paperSizeMode;
        double indentMm; // of the first paragraph, from the paper's left edge
    };
    for (const Case& c : {Case{"paper-size mode", true, 20}, Case{"no mode", false, 40}}) {
        SCOPED_TRACE(c.name);
        const QString marker
            = QStringLiteral("国缩进打印") + (c.paperSizeMode ? QStringLiteral("甲") : QStringLiteral("乙"));
        RichTextBox box;
        box.setText(marker
                    + QStringLiteral("，第一段在页边距里缩进。\r\n粗体中文：命令名 总览 描述\r\nArial Bold\r\n"
                                     "宋体别名 ls [选项] [文件...]\r\nabcd\r\nABCD\r\n普通结尾“引号”…"));
        const auto selectParagraph = [&](int paragraph) {
            int start = 0; // positions count CR LF as two
            QTextBlock block = box.document()->begin();
            for (int i = 0; i < paragraph; ++i, block = block.next())
                start += block.length() + 1;
            box.setSelStart(start);
            box.setSelLength(block.length() - 1);
        };
        // 宋体 has no bold of its own: Qt draws it bold by itself.
        const struct {
            int paragraph;
            QString font;
            bool bold;
        } runs[] = {{1, QStringLiteral("宋体"), true},
                    {2, QStringLiteral("Arial"), true},
                    {3, QStringLiteral("宋体"), false},
                    {4, SymbolFontFamily.toString(), false},
                    {5, HexagramFontFamily.toString(), false}};
        for (const auto& run : runs) {
            selectParagraph(run.paragraph);
            box.setSelFontName(run.font);
            box.setSelBold(run.bold);
        }
        if (c.paperSizeMode) {
            box.setSelStart(0);
            box.setSelLength(int(box.Text().size()));
            box.setSelIndent(Margin);
            box.setSelRightIndent(Margin);
        } else {
            selectParagraph(0);
            box.setSelIndent(Margin);
        }
        const int side = c.paperSizeMode ? 0 : Margin;

        const PageSettings a4 = useA4Portrait(printer);
        const PreviewPages preview = PreviewRichText(printer, a4, *box.document(), side, Margin, side, Margin);
        const QImage page = preview.page(0);
        const double previewMm = inkLeftMm(page, Margin / 15, 10); // the first line's upper part
        EXPECT_NEAR(previewMm, c.indentMm, 0.5);

        const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
        PrintRichText(printer, a4, *box.document(), side, Margin, side, Margin);

        const QString pdf = awaitPdf(sent, marker);
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
        EXPECT_NEAR(firstWordBox(pdf).left() / PointsPerMm, previewMm, 0.5);
        EXPECT_EQ(withoutBlanks(run("pdftotext", {pdf, "-"})).toStdString(),
                  withoutBlanks(box.document()->toPlainText()).toStdString());
    }
}

namespace {

// The first row with ink of the page image, in mm.
double inkTopMm(const QImage& page)
{
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                return y * 25.4 / page.logicalDpiY();
    return -1;
}

} // namespace

// The preview's 打印 prints the page on view as the page setup's 打 印 prints it: one page of
// text a PDF reader reads, standing on the paper where the preview shows it, at any zoom.
TEST(CupsPrinting, ThePreviewPrintsThePageOnViewAsTextWhereItShowsIt)
{
    SystemPrinter printer;
    if (!printer.selectPrinter(Queue))
        GTEST_SKIP() << "CUPS has no queue " << Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";
    ScriptedPrompts prompts;
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    QString text;
    for (int paragraph = 1; paragraph <= 150; ++paragraph)
        text += QStringLiteral("预览第%1段%2：打印所见的这一页。\n").arg(paragraph).arg(stamp);
    text.chop(1);
    const auto document = chineseDocument(text);
    constexpr int Margin = 1134;
    const PageSettings a4 = useA4Portrait(printer);
    const PreviewPages pages = PreviewRichText(printer, a4, *document, 1701, Margin, Margin, Margin);
    ASSERT_GT(pages.count(), 2);

    PreviewWindow preview(printer, a4);
    preview.show();
    preview.preview(*document, 1701, Margin, Margin, Margin);
    preview.bar().click(PreviewTool::NextPage);
    preview.bar().click(PreviewTool::ZoomOut);
    const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
    preview.bar().click(PreviewTool::Print);
    EXPECT_TRUE(prompts.messages.isEmpty());

    QTextCursor second(document.get());
    second.setPosition(pages.pageStarts()[1]);
    second.setPosition(pages.pageStarts()[2], QTextCursor::KeepAnchor);
    const QString pageText = second.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    const QString pdf = awaitPdf(sent, pageText.left(pageText.indexOf(u'：')));
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
    EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QStringLiteral("Pages:           1\n")));
    EXPECT_EQ(withoutBlanks(run("pdftotext", {pdf, "-"})).toStdString(), withoutBlanks(pageText).toStdString());

    const QImage shown = pages.page(1);
    const QRectF word = firstWordBox(pdf);
    EXPECT_NEAR(word.left() / PointsPerMm, inkLeftMm(shown, Margin / 15, 10), 0.5);
    EXPECT_NEAR(word.top() / PointsPerMm, inkTopMm(shown), 1.0);
}

// A page of the PDF holds the text of its own lines and nothing else: neither the first line of
// the next page nor the last of the page before is drawn under the page's clip, where a PDF reader
// would still find what shows of their glyphs.
TEST(CupsPrinting, EveryPagesTextIsExactlyItsLines)
{
    SystemPrinter printer;
    if (!printer.selectPrinter(Queue))
        GTEST_SKIP() << "CUPS has no queue " << Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";
    struct Case {
        const char* name;
        int margin;
        int repeats; // of the sentence in a paragraph
    };
    for (const Case& c :
         {Case{"one-line paragraphs, 25 mm margins", 1417, 1}, Case{"one-line paragraphs, 10 mm margins", 567, 1},
          Case{"paragraphs across pages", 1417, 9}}) {
        SCOPED_TRACE(c.name);
        const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
        QString text;
        for (int paragraph = 1; paragraph <= 150; ++paragraph)
            text += QStringLiteral("第%1段%2：").arg(paragraph).arg(stamp)
                + QStringLiteral("中文打印测试，墨舟把文档送往打印机。").repeated(c.repeats) + QStringLiteral("\r\n");
        RichTextBox box;
        box.setText(text.chopped(2));
        const QTextDocument& document = *box.document();
        const PageSettings a4 = useA4Portrait(printer);
        const PreviewPages pages = PreviewRichText(printer, a4, document, c.margin, c.margin, c.margin, c.margin);
        ASSERT_GT(pages.count(), 2);

        const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
        PrintRichText(printer, a4, document, c.margin, c.margin, c.margin, c.margin);
        const QString pdf = awaitPdf(sent, document.firstBlock().text().left(20));
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
        const std::vector<int>& starts = pages.pageStarts();
        for (std::size_t page = 0; page < starts.size(); ++page) {
            QTextCursor lines(const_cast<QTextDocument*>(&document));
            lines.setPosition(starts[page]);
            lines.setPosition(page + 1 < starts.size() ? starts[page + 1] : document.characterCount() - 1,
                              QTextCursor::KeepAnchor);
            const QString number = QString::number(page + 1);
            const QString printed = withoutBlanks(run("pdftotext", {"-f", number, "-l", number, pdf, "-"}));
            const QString expected = withoutBlanks(lines.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
            EXPECT_TRUE(printed == expected)
                << "page " << page + 1 << " begins " << printed.left(30).toStdString() << ", ends "
                << printed.right(30).toStdString() << "; its lines begin " << expected.left(30).toStdString()
                << ", end " << expected.right(30).toStdString();
        }
    }
}

namespace {

// The queue's printer, whose paper jams after the first page of a job.
class JammingPrinter : public SystemPrinter {
protected:
    void startNewPage() override { throw AppError(Failure::PrintingFailed, "paper jam"); }
};

// A strip that presses Esc once it has filled half way, in the middle of drawing the pages.
class EscapeHalfWay : public ProgressStrip {
public:
    void setFill(double twips) override
    {
        if (!pressed_ && twips >= width() / 2) {
            pressed_ = true;
            QTest::keyClick(&target_, Qt::Key_Escape);
        }
    }

private:
    QWidget target_;
    bool pressed_ = false;
};

QString paragraphs(const QString& marker, int count)
{
    QString text;
    for (int paragraph = 1; paragraph <= count; ++paragraph)
        text += QStringLiteral("%1第%2段：墨舟把文档送往打印机。\n").arg(marker).arg(paragraph);
    return text.chopped(1);
}

} // namespace

// A job that fails on its way, or that the user stops with Esc, reaches no printer: not a sheet
// of it comes out. The queue prints its jobs in turn, so once a later job is out, an earlier one
// sent would be out too.
TEST(CupsPrinting, AFailedOrAStoppedJobSendsNothing)
{
    JammingPrinter jamming;
    SystemPrinter printer;
    if (!printer.selectPrinter(Queue) || !jamming.selectPrinter(Queue))
        GTEST_SKIP() << "CUPS has no queue " << Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";
    ScriptedPrompts prompts;
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);

    const QString jammed = QStringLiteral("卡纸") + stamp;
    const auto jammedText = chineseDocument(paragraphs(jammed, 120));
    PrintDocument(jamming, useA4Portrait(jamming), *jammedText, 1417, 1417, 1417, 1417, {.name = jammed});
    EXPECT_EQ(prompts.texts(), QStringList({"打印遇到问题，不能完成！"}));

    const QString stopped = QStringLiteral("停止") + stamp;
    const auto stoppedText = chineseDocument(paragraphs(stopped, 600));
    EscapeHalfWay strip;
    StopKey stop;
    EXPECT_EQ(PrintRichText(printer, useA4Portrait(printer), *stoppedText, 1417, 1417, 1417, 1417,
                            {.name = stopped, .strip = strip, .stopped = [&stop] { return stop.requested(); }}),
              PrintOutcome::Stopped);

    const QString later = QStringLiteral("其后") + stamp;
    PrintRichText(printer, useA4Portrait(printer), *chineseDocument(later), 1417, 1417, 1417, 1417, {.name = later});
    ASSERT_FALSE(awaitPdf(sent, later).isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
    EXPECT_EQ(pdfsHolding(sent, jammed), QStringList());
    EXPECT_EQ(pdfsHolding(sent, stopped), QStringList());
}

namespace {

// Points the temporary folder, where jobs are drawn into their files, elsewhere while in scope.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString& path) : was_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderAt() { was_.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", was_); }

private:
    QByteArray was_;
};

} // namespace

// Ending a job writes a subset of every glyph it drew into the job's file, from the font engines
// the window's thread drew it with: a page of thousands of different characters reads back from
// the PDF character for character.
TEST(CupsPrinting, AJobOfManyCharactersReadsBackWhole)
{
    SystemPrinter printer;
    if (!printer.selectPrinter(Queue))
        GTEST_SKIP() << "CUPS has no queue " << Queue.toStdString()
                     << " (scripts/start-cups.sh starts the scheduler and adds it)";
    QTemporaryDir folder;
    const TemporaryFolderAt temporary(folder.path());
    const QString name = QStringLiteral("glyphs") + QString::number(QDateTime::currentMSecsSinceEpoch());
    QString text;
    for (char16_t character = 0x4E00; character < 0x4E00 + 2400; ++character)
        text += QChar(character);

    useA4Portrait(printer);
    printer.setJobName(name);
    printer.printBlank();
    QPainter& painter = printer.hDC();
    painter.setFont(QFont(QStringLiteral("宋体"), 7));
    const QRect page(0, 0, painter.device()->width(), painter.device()->height());
    painter.drawText(page, Qt::TextWrapAnywhere, name + text);
    printer.endDoc();

    const QString pdf = awaitPdfNamed(name);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
    EXPECT_EQ(withoutBlanks(run("pdftotext", {pdf, "-"})), name + text);
}
