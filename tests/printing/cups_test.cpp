// A real print job through CUPS to the PDF printer that scripts/start-cups.sh sets up.
#include "cupspdf.h"
#include "pagination.h"
#include "platform/systemprinter.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"

#include <QTextBlock>
#include <gtest/gtest.h>

using namespace cupspdf;
using namespace pagination;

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

    ResetPageModel();
    PaperWidthTwips = 11907;
    PaperLengthTwips = 16839;
    PageOrientation = 1;
    printer.setWidth(PaperWidthTwips);
    printer.setHeight(PaperLengthTwips);
    const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
    PrintRichText(printer, *document, 1417, 1417, 1417, 1417);
    ResetPageModel();

    const QString pdf = awaitPdf(sent, document->firstBlock().text());
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << Folder.toStdString();
    QImage device = surface(printer.dotsPerInch());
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
