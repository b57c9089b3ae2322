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
    void SetUp() override { ResetPageModel(); }
    void TearDown() override { ResetPageModel(); }

    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("page.dat"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PageModelTest, ReadsAllElevenFieldsAndDerivesTwips)
{
    LoadPageSettings(write("30,30,25,25,1,297,210,9,8,\"PDF\",\"A4\"\r\n"));
    EXPECT_EQ(MarginLeftMm, 30);
    EXPECT_EQ(MarginBottomMm, 25);
    EXPECT_EQ(PageOrientation, 1);
    EXPECT_EQ(PaperLengthMm, 297);
    EXPECT_EQ(PaperWidthMm, 210);
    EXPECT_EQ(SavedPaperSizeCode, 9);
    EXPECT_EQ(SavedPaperListIndex, 8);
    EXPECT_EQ(PaperSizeCode, 9);
    EXPECT_EQ(PrinterName, "PDF");
    EXPECT_EQ(PaperName, "A4");
    EXPECT_EQ(MarginLeftTwips, 1701);
    EXPECT_EQ(MarginTopTwips, 1417);
    EXPECT_EQ(PaperLengthTwips, 16839);
    EXPECT_EQ(PaperWidthTwips, 11907);
}

TEST_F(PageModelTest, AFailingFieldKeepsTheFieldsBeforeItAndDerivesNothing)
{
    struct Row {
        QByteArray file;
        int count;
    };
    const Row rows[] = {
        {"20,20,25,25,2\r\n", 5},                      // five fields only
        {"20,20,x,25,2,297,210,9,8,\"P\",\"A4\"\r\n", 2}, // a number field that is no number
        {"20,20,25,25,2,297,210,9,8,\"P\"", 10},        // the line ends before the paper name
        {"", 0},
    };
    for (const Row& r : rows) {
        const PageFileFields f = parsePageFile(r.file);
        EXPECT_EQ(f.count, r.count) << r.file.constData();
        EXPECT_FALSE(f.complete());
    }
    LoadPageSettings(write(rows[0].file));
    EXPECT_EQ(MarginLeftMm, 20);
    EXPECT_EQ(PageOrientation, 2);
    EXPECT_EQ(MarginLeftTwips, 0);
    EXPECT_EQ(PaperWidthTwips, 0);
    EXPECT_EQ(PaperSizeCode, 0);
}

TEST_F(PageModelTest, AMissingFileChangesNothing)
{
    LoadPageSettings(dir.filePath(QStringLiteral("none.dat")));
    EXPECT_EQ(MarginLeftMm, 0);
    EXPECT_TRUE(PrinterName.isEmpty());
}

TEST_F(PageModelTest, WritesOneLineThatReadsBackWhole)
{
    MarginLeftMm = 20, MarginRightMm = 20, MarginTopMm = 25, MarginBottomMm = 25;
    PageOrientation = 1, PaperLengthMm = 297, PaperWidthMm = 210, PaperSizeCode = 9, PaperListIndex = 8;
    PrinterName = QStringLiteral("激光, 打印机");
    PaperName = QStringLiteral("A4, 210 x 297 mm");
    const QByteArray bytes = formatPageFile();
    EXPECT_EQ(bytes, Cp936::encode(u"20,20,25,25,1,297,210,9,8,\"激光, 打印机\",\"A4, 210 x 297 mm\"\r\n"));

    const QString path = dir.filePath(QStringLiteral("page.dat"));
    ASSERT_TRUE(WritePageSettings(path));
    ASSERT_TRUE(WritePageSettings(path)); // replaces, never appends
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    const PageFileFields back = parsePageFile(bytes);
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(back.printerName, PrinterName);
    EXPECT_EQ(back.paperName, PaperName);
}

TEST_F(PageModelTest, NegativeMarginsAndEmptyNames)
{
    MarginLeftMm = -5;
    const PageFileFields f = parsePageFile(formatPageFile());
    EXPECT_TRUE(f.complete());
    EXPECT_EQ(f.numbers[0], -5);
    EXPECT_TRUE(f.printerName.isEmpty());
    LoadPageSettings(write(formatPageFile()));
    EXPECT_EQ(MarginLeftTwips, -284);
}

// What no printer prints is refused as a field that cannot be read: the fields before it are
// kept, nothing after it is taken and no twips are derived. A paper of no size is ignored.
TEST_F(PageModelTest, PapersBeyondPrintersAndMarginsThatLeaveNoPaperAreRefused)
{
    struct Row {
        QByteArray file;
        PageInt left, top, length, width; // read into the model
        bool derived;                     // the twips values derived
    };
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
        ResetPageModel();
        PaperLengthMm = 297, PaperWidthMm = 210;
        LoadPageSettings(write(r.file));
        EXPECT_EQ(MarginLeftMm, r.left);
        EXPECT_EQ(MarginTopMm, r.top);
        EXPECT_EQ(PaperLengthMm, r.length);
        EXPECT_EQ(PaperWidthMm, r.width);
        EXPECT_EQ(MarginLeftTwips, r.derived ? Numbers::mmToTwips(r.left) : 0);
        EXPECT_EQ(PaperLengthTwips, r.derived ? Numbers::mmToTwips(r.length) : 0);
    }
}

TEST_F(PageModelTest, OnlyTheStartOfARegularFileIsRead)
{
    // A line longer than the program reads ends where reading stopped: the fields before stay.
    LoadPageSettings(write("1,1,1,1,1,297,210,9,8,\"" + QByteArray(2 * MaxPageFileBytes, 'p') + "\",\"B5\"\r\n"));
    EXPECT_EQ(MarginLeftMm, 1);
    EXPECT_EQ(PrinterName.size(), MaxPageFileBytes - 23);
    EXPECT_TRUE(PaperName.isEmpty());
    // A pipe in its place neither holds the start nor changes the model.
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LoadPageSettings(fifo);
    EXPECT_EQ(MarginLeftMm, 1);
}
