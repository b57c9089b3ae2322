#include "conversion/apperror.h"
#include "platform/memoryprinter.h"
#include "printing/pagemodel.h"
#include "printing/pagerender.h"
#include "support/files.h"
#include "support/pagination.h"
#include "support/scriptedprompts.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace pagination;

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.paperWidthTwips = 11907;
        page.paperLengthTwips = 16839;
    }

    ScriptedPrompts prompts;
    PageSettings page;
};

} // namespace

TEST_F(PrinterTest, ListsPrintersAndPapersInOneOrder)
{
    MemoryPrinter printer({{"甲", {QPageSize(QPageSize::A5)}}, MemoryPrinter::standardDevice()});
    EXPECT_EQ(printer.printerNames(), QStringList({"甲", "内存打印机"}));
    EXPECT_EQ(printer.deviceName(), "甲");

    EXPECT_TRUE(printer.selectPrinter("内存打印机"));
    EXPECT_FALSE(printer.selectPrinter("内存打印"));
    EXPECT_EQ(printer.deviceName(), "内存打印机");
    EXPECT_EQ(printer.paperSize(), 9);
    const QList<PrinterPaper> expected{{9, "A4", {2100, 2970}},
                                       // Qt names its standard sizes in the user's language.
                                       {1, QPageSize(QPageSize::Letter).name(), {2159, 2794}},
                                       {8, "A3", {2970, 4200}},
                                       {11, "A5", {1480, 2100}},
                                       {257, "明信片", {1000, 1500}}};
    EXPECT_EQ(printer.papers("内存打印机"), expected);
    EXPECT_EQ(printer.papers("无此打印机"), std::nullopt);
}

TEST_F(PrinterTest, PaperCodesAndTheUserDefinedSize)
{
    MemoryPrinter printer; // printable area 5 mm in from the left and the right
    const auto across = [](double mm) { return (mm - 10) * 1440 / 25.4; };
    printer.setPaperSize(8);
    EXPECT_EQ(printer.paperSize(), 8);
    EXPECT_NEAR(printer.scaleWidth(), across(297), 20); // a pixel at 100 dots to the inch

    EXPECT_EQ(errorOf([&] { printer.setPaperSize(999); }), Failure::InvalidPropertyValue);
    EXPECT_EQ(printer.paperSize(), 8);

    printer.setWidth(5669); // 99.98 mm by 150 mm: no paper of the driver's
    printer.setHeight(8505);
    EXPECT_EQ(printer.paperSize(), UserDefinedPaperCode);
    EXPECT_NEAR(printer.scaleWidth(), 5669 - 10 * 1440 / 25.4, 20);
    printer.setOrientation(PrinterOrientation::Landscape);
    printer.setPaperSize(9);
    printer.setPaperSize(UserDefinedPaperCode);
    EXPECT_NEAR(printer.scaleWidth(), 8505 - 10 * 1440 / 25.4, 20);

    printer.setScaleSize(1000, 500);
    EXPECT_EQ(printer.scaleWidth(), 1000);
    printer.setScaleModeTwips();
    EXPECT_NEAR(printer.scaleHeight(), 5669 - 10 * 1440 / 25.4, 20);
}

TEST_F(PrinterTest, WithoutPrinterPreviewWorksAndPrintingSaysSo)
{
    MemoryPrinter none(QList<MemoryPrinter::Device>{});
    EXPECT_TRUE(none.deviceName().isEmpty());
    EXPECT_TRUE(none.printerNames().isEmpty());
    EXPECT_EQ(errorOf([&] { none.setCopies(1); }), Failure::NoPrinter);

    const auto document = chineseDocument(chineseText(60));
    page.orientation = PageOrientation::Landscape;
    const PreviewPages pages = PreviewRichText(none, page, *document, 1417, 1417, 1417, 1417);
    EXPECT_EQ(pages.paperTwips(), QSize(16839, 11907));
    EXPECT_GT(pages.count(), 1);
    EXPECT_TRUE(hasInk(pages.page(0)));

    page.paperWidthTwips = page.paperLengthTwips = 0;
    EXPECT_EQ(PreviewRichText(none, page, *document, 1417, 1417, 1417, 1417).paperTwips(), QSize(16839, 11907));

    PrintDocument(none, page, *document, 0, 0, 0, 0);
    PrintDocument(none, page, *chineseDocument(QString()), 0, 0, 0, 0);
    EXPECT_EQ(prompts.texts(), QStringList({"没有安装默认打印机!", "没有可供打印的内容!"}));
}

TEST_F(PrinterTest, FailedJobIsDroppedAndReported)
{
    MemoryPrinter printer;
    PrintDocument(printer, page, *chineseDocument(chineseText(5)), std::numeric_limits<int>::min(), 0, 0, 0);
    EXPECT_EQ(prompts.texts(), QStringList({"打印遇到问题，不能完成！"}));
    EXPECT_EQ(printer.calls.last(), "AbortDoc");
    EXPECT_TRUE(printer.jobs.isEmpty());

    printer.printBlank();
    printer.endDoc();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].size(), 1);
}
