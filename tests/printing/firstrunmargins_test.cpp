// The margins of a first run come from the printer: its own where it reports some, rounded up to
// whole millimetres, else 20 mm. Margins page.dat gives stay, 0 included.
#include "platform/memoryprinter.h"
#include "printing/settingsinforce.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FirstRunMargins, ComeFromThePrinterUntilPageFileGivesSome)
{
    const MemoryPrinter::Device standard = MemoryPrinter::standardDevice();
    const struct {
        const char* name;
        QList<MemoryPrinter::Device> devices;
        QMarginsF reportedMm; // left, top, right, bottom
        QByteArray pageFile; // empty: none
        PageMargins expectedMm; // left, right, top, bottom
    } cases[] = {
        {"a printer that reports its margins", {standard}, {5, 4, 5, 6}, {}, {5, 5, 4, 6}},
        {"parts of a millimetre", {standard}, {4.23, 3, 0.5, 12.7}, {}, {5, 1, 3, 13}},
        {"a printer that reports none", {standard}, {}, {}, {20, 20, 20, 20}},
        {"no printer", {}, {5, 4, 5, 6}, {}, {20, 20, 20, 20}},
        {"page.dat without margins", {standard}, {}, "x", {20, 20, 20, 20}},
        {"page.dat's margins",
         {standard},
         {5, 4, 5, 6},
         "10,20,30,40,1,297,210,9,0,\"P\",\"A4\"\r\n",
         {10, 20, 30, 40}},
        {"page.dat's margins of 0", {standard}, {5, 4, 5, 6}, "0,0,0,0,1,297,210,9,0,\"P\",\"A4\"\r\n", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(PageFileName);
        if (!c.pageFile.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.pageFile);
        }
        PageSettings page;
        page.load(path);
        const MemoryPrinter printer(c.devices, 100, c.reportedMm);
        SettleFirstRunMargins(page, printer);
        EXPECT_EQ(page.marginsMm, c.expectedMm);
        EXPECT_EQ(page.marginsTwips, c.expectedMm.inTwips());
    }
}
