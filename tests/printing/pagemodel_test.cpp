/*
 * Checks the page.dat model. Reading covers its eleven comma-separated fields: four margins in
 * millimetres, orientation, paper length and width, a size code, a list index and two quoted
 * names. Writing puts them back as one CRLF-ended line, and twips are derived only from a
 * complete, acceptable read. Each test starts from a fresh PageSettings and its own temporary
 * folder. parsePageFile exercises the parser alone, while load and save go through real files.
 */
#include "conversion/codepage.h"
#include "conversion/numbers.h"
#include "printing/pagemodel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PageModelTest : public ::testing::Test {
protected:
    // Writes the bytes to page.dat in the test's temporary folder, replacing whatever an earlier
    // call wrote, and returns the path for load.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("page.dat"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    PageSettings page;
};

} // namespace

TEST_F(PageModelTest, ReadsAllElevenFieldsAndDerivesTwips)
{
    // The margins run left, right, top, bottom, so left is 30 and top and bottom are 25. 30 mm
    // gives 1701 twips and 25 mm gives 1417.
    page.load(write("30,30,25,25,1,297,210,9,8,\"PDF\",\"A4\"\r\n"));
    EXPECT_EQ(page.marginsMm.left, 30);
    EXPECT_EQ(page.marginsMm.bottom, 25);
    EXPECT_EQ(page.orientation, PageOrientation::Portrait);
    EXPECT_EQ(page.paperLengthMm, 297);
    EXPECT_EQ(page.paperWidthMm, 210);
    EXPECT_EQ(page.savedPaperSizeCode, 9);
    EXPECT_EQ(page.savedPaperListIndex, 8);
    // paperSizeCode takes the saved code 9 here, while the incomplete file in the next test leaves
    // it at 0.
    EXPECT_EQ(page.paperSizeCode, 9);
    EXPECT_EQ(page.printerName, "PDF");
    EXPECT_EQ(page.paperName, "A4");
    EXPECT_EQ(page.marginsTwips.left, 1701);
    EXPECT_EQ(page.marginsTwips.top, 1417);
    EXPECT_EQ(page.paperLengthTwips, 16839);
    EXPECT_EQ(page.paperWidthTwips, 11907);
}

TEST_F(PageModelTest, AFailingFieldKeepsTheFieldsBeforeItAndDerivesNothing)
{
    struct Row {
        QByteArray file;
        int count;
    };
    // count is the number of fields parsed before the first one that fails. In the second row the
    // x in the third field stops it at two.
    const Row rows[] = {
        {"20,20,25,25,2\r\n", 5}, // five fields only
        {"20,20,x,25,2,297,210,9,8,\"P\",\"A4\"\r\n", 2}, // a number field that is no number
        {"20,20,25,25,2,297,210,9,8,\"P\"", 10}, // the line ends before the paper name
        {"", 0},
    };
    for (const Row& r : rows) {
        const PageFileFields f = parsePageFile(r.file);
        EXPECT_EQ(f.count, r.count) << r.file.constData();
        EXPECT_FALSE(f.complete());
    }
    // The five-field row keeps its margins and reads orientation 2 as landscape. Twips and
    // paperSizeCode stay 0 because nothing is derived from an incomplete file.
    page.load(write(rows[0].file));
    EXPECT_EQ(page.marginsMm.left, 20);
    EXPECT_EQ(page.orientation, PageOrientation::Landscape);
    EXPECT_EQ(page.marginsTwips.left, 0);
    EXPECT_EQ(page.paperWidthTwips, 0);
    EXPECT_EQ(page.paperSizeCode, 0);
}

TEST_F(PageModelTest, AMissingFileChangesNothing)
{
    // A file that does not exist leaves the default model: zero margins and empty names.
    page.load(dir.filePath(QStringLiteral("none.dat")));
    EXPECT_EQ(page.marginsMm.left, 0);
    EXPECT_TRUE(page.printerName.isEmpty());
}

TEST_F(PageModelTest, WritesOneLineThatReadsBackWhole)
{
    page.marginsMm = {20, 20, 25, 25};
    page.orientation = PageOrientation::Portrait, page.paperLengthMm = 297, page.paperWidthMm = 210;
    page.paperSizeCode = 9, page.paperListIndex = 8;
    page.printerName = QStringLiteral("激光, 打印机");
    page.paperName = QStringLiteral("A4, 210 x 297 mm");
    const QByteArray bytes = page.fileBytes();
    // Names are written quoted and encoded in code page 936, so the comma inside each name does
    // not split a field.
    EXPECT_EQ(bytes, Cp936::encode(u"20,20,25,25,1,297,210,9,8,\"激光, 打印机\",\"A4, 210 x 297 mm\"\r\n"));

    const QString path = dir.filePath(QStringLiteral("page.dat"));
    ASSERT_TRUE(page.save(path));
    // The second save must leave exactly the bytes of one line, as the read below checks.
    ASSERT_TRUE(page.save(path)); // replaces, never appends
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    const PageFileFields back = parsePageFile(bytes);
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(back.printerName, page.printerName);
    EXPECT_EQ(back.paperName, page.paperName);
}

TEST_F(PageModelTest, NegativeMarginsAndEmptyNames)
{
    // A default model has empty names, yet its line still parses as complete. -5 mm reads back as
    // -284 twips.
    page.marginsMm.left = -5;
    const PageFileFields f = parsePageFile(page.fileBytes());
    EXPECT_TRUE(f.complete());
    EXPECT_EQ(f.numbers[0], -5);
    EXPECT_TRUE(f.printerName.isEmpty());
    page.load(write(page.fileBytes()));
    EXPECT_EQ(page.marginsTwips.left, -284);
}

// What no printer prints is refused as a field that cannot be read: the fields before it are
// kept, nothing after it is taken and no twips are derived. A paper of no size is ignored.
TEST_F(PageModelTest, PapersBeyondPrintersAndMarginsThatLeaveNoPaperAreRefused)
{
    struct Row {
        QByteArray file;
        PageInt left, top, length, width; // read into the model
        bool derived; // the twips values derived
    };
    // In the first row a paper length of -1 is ignored, leaving 297. The last rows show a 3000 mm
    // margin accepted and a 3001 mm one refused. A length of 3001 is refused after its margins 5
    // and 6 were kept.
    const Row rows[] = {
        {"20,0,0,0,1,-1,300,9,8,\"P\",\"A4\"\r\n", 20, 0, 297, 300, true},
        {"40,59,10,10,1,100,100,9,8,\"P\",\"A4\"\r\n", 40, 10, 100, 100, true},
        {"-99,0,30,30,1,100,100,9,8,\"P\",\"A4\"\r\n", -99, 30, 100, 100, true},
        {"0,0,60,50,2,200,100,9,8,\"P\",\"A4\"\r\n", 0, 0, 297, 210, false},
        {"0,0,60,50,1,200,100,9,8,\"P\",\"A4\"\r\n", 0, 60, 200, 100, true},
        {"50,50,0,0,1,100,100,9,8,\"P\",\"A4\"\r\n", 0, 0, 297, 210, false},
        {"9999,0,0,0,1,100,100,9,8,\"P\",\"A4\"\r\n", 0, 0, 297, 210, false},
        {"-100,0,0,0,1,100,100,9,8,\"P\",\"A4\"\r\n", 0, 0, 297, 210, false},
        {"5,0,6,0,1,3001,210,9,8,\"P\",\"A4\"\r\n", 5, 6, 297, 210, false},
        {"99999999,0,0,0,1,99999999,99999999,9,8,\"P\",\"A4\"\r\n", 0, 0, 297, 210, false},
        {"-2147483648,0,0,0,1", 0, 0, 297, 210, false},
        {"3001,0,0,0,1", 0, 0, 297, 210, false},
        {"3000,0,7,0,1", 3000, 7, 297, 210, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file.constData());
        // Each row starts from a reset model with 297 by 210 paper, so a refused paper field shows
        // up as those values left in place.
        page = {};
        page.paperLengthMm = 297, page.paperWidthMm = 210;
        page.load(write(r.file));
        EXPECT_EQ(page.marginsMm.left, r.left);
        EXPECT_EQ(page.marginsMm.top, r.top);
        EXPECT_EQ(page.paperLengthMm, r.length);
        EXPECT_EQ(page.paperWidthMm, r.width);
        EXPECT_EQ(page.marginsTwips.left, r.derived ? Numbers::mmToTwips(r.left) : 0);
        EXPECT_EQ(page.paperLengthTwips, r.derived ? Numbers::mmToTwips(r.length) : 0);
    }
}

TEST_F(PageModelTest, OnlyTheStartOfARegularFileIsRead)
{
    // A line longer than the program reads ends where reading stopped: the fields before stay.
    page.load(write("1,1,1,1,1,297,210,9,8,\"" + QByteArray(2 * MaxPageFileBytes, 'p') + "\",\"B5\"\r\n"));
    EXPECT_EQ(page.marginsMm.left, 1);
    // The prefix 1,1,1,1,1,297,210,9,8," is 23 bytes long. So only MaxPageFileBytes minus 23 of
    // the p characters reach the printer name, and the paper name is never read.
    EXPECT_EQ(page.printerName.size(), MaxPageFileBytes - 23);
    EXPECT_TRUE(page.paperName.isEmpty());
    // A pipe in its place neither holds the start nor changes the model.
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    page.load(fifo);
    EXPECT_EQ(page.marginsMm.left, 1);
}

// The orientation's numbers stand in page.dat alone: 1 portrait, 2 landscape, anything else none.
TEST_F(PageModelTest, OrientationReadsAndWritesAsItsFileNumber)
{
    const struct {
        QByteArray number;
        PageOrientation read;
        QByteArray written;
    } rows[] = {
        {"1", PageOrientation::Portrait, "1"}, {"2", PageOrientation::Landscape, "2"},
        {"0", PageOrientation::Unset, "0"},    {"3", PageOrientation::Unset, "0"},
        {"-1", PageOrientation::Unset, "0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number.constData());
        page = {};
        page.load(write("0,0,0,0," + r.number + ",297,210,9,0,\"P\",\"A4\"\r\n"));
        EXPECT_EQ(page.orientation, r.read);
        // Unknown numbers such as 3 and -1 read as Unset and are written back as 0.
        EXPECT_EQ(page.fileBytes(), "0,0,0,0," + r.written + ",297,210,9,0,\"P\",\"A4\"\r\n");
    }
}
