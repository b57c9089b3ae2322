// The dates, the time, pictures, and the objects this platform has no servers for.
#include "commands/clock.h"
#include "platform/prompt.h"
#include "support/mainwindowtest.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

namespace {

// The pictures of the document, in their order, as the editor shows them.
QList<QImage> picturesOf(const QTextDocument& document)
{
    // Walks every block and every fragment in it, and looks up each image-format fragment's name
    // as an image resource of the document. Each image fragment adds one entry, so the list
    // follows document order; a name with no resource behind it yields a null image.
    QList<QImage> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat()) {
                const QString name = fragment.fragment().charFormat().toImageFormat().name();
                pictures << qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(name)));
            }
    return pictures;
}

class InsertCommandsTest : public OpenWindowTest {
protected:
    // Calls PinClock with an empty value before the base teardown, so the time a row pinned does
    // not stay pinned for later tests.
    void TearDown() override
    {
        PinClock({});
        MainWindowTest::TearDown();
    }
};

} // namespace

// Each row pins the clock, puts 今天XX。 in the document with the two X selected (start 2, length 2),
// and clicks the tool. Only that selection may change, and the encoding pane must still read GBK
// afterwards. Digits are not padded: 2024-01-05 gives 2024年1月5日. The Chinese form writes zero as
// ○, so 2000-02-29 gives 二○○○年二月二十九日. Time is 24-hour with two digits per field, so 21:30:05 stays
// 21:30:05 and 9:05:07 becomes 09:05:07.
TEST_F(InsertCommandsTest, DatesAndTimeReplaceTheSelection)
{
    struct Row {
        ToolId tool;
        QDateTime now;
        const char* inserted;
    };
    // Four rows share this date, so they differ only in the tool and the time.
    const QDate lateOctober(2030, 10, 30);
    const Row rows[] = {
        {ToolId::DateInDigits, QDateTime(lateOctober, QTime(9, 5, 7)), "2030年10月30日"},
        {ToolId::DateInChinese, QDateTime(lateOctober, QTime(9, 5, 7)), "二○三○年十月三十日"},
        {ToolId::DateInChinese, QDateTime(QDate(2000, 2, 29), QTime(12, 0)), "二○○○年二月二十九日"},
        {ToolId::DateInDigits, QDateTime(QDate(2024, 1, 5), QTime(12, 0)), "2024年1月5日"},
        {ToolId::InsertTime, QDateTime(lateOctober, QTime(9, 5, 7)), "09:05:07"},
        {ToolId::InsertTime, QDateTime(lateOctober, QTime(21, 30, 5)), "21:30:05"},
    };
    for (const Row& row : rows) {
        PinClock(row.now);
        doc().setText(QStringLiteral("今天XX。"));
        doc().setSelStart(2);
        doc().setSelLength(2);
        window().document().setEncoding(QStringLiteral("GBK"));
        click(row.tool);
        EXPECT_EQ(doc().Text(), QStringLiteral("今天") + QString::fromUtf8(row.inserted) + QStringLiteral("。"))
            << row.tool;
        EXPECT_EQ(window().encodingPane(), "GBK") << row.tool;
    }
}

// The picture dialog offers first every type the program reads, then each type, PNG first; the
// pictures of this platform go in and come back from an RTF file.
TEST_F(InsertCommandsTest, PicturesOfThisPlatformInsertAndSurviveAnRtfSave)
{
    // The smallest GIF: one pixel (Qt writes no GIF).
    writeBytes(workFile("d.gif"),
               QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                                   "010001000002024401003b"));
    // The GIF already exists from the bytes written above. Each other file is drawn here only when
    // no file of that name exists. The sizes are read back at the end in this row order.
    const std::pair<const char*, QSize> rows[]
        = {{"a.png", {5, 3}}, {"b.jpeg", {6, 4}}, {"c.bmp", {7, 5}}, {"d.gif", {1, 1}}};
    for (const auto& [name, size] : rows) {
        if (!QFile::exists(workFile(name))) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            ASSERT_TRUE(picture.save(workFile(name)));
        }
        // The dialog recorded below must still show filter 1, so the picture dialog does not take
        // over the index a save dialog left.
        window().session().dialogs.filterIndex = 3; // as the last save dialog left it
        // The second argument is the filter index the simulated user picks in the file dialog.
        prompts.chooseFiles({workFile(name)}, 1);
        click(ToolId::InsertPicture);
    }
    const FileDialogPrompt& dialog = prompts.fileDialogs.last();
    EXPECT_EQ(dialog.filterIndex, 1);
    const QStringList filters = fileDialogNameFilters(dialog.filter);
    ASSERT_GE(filters.size(), 4);
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp", "*.dib"})
        EXPECT_TRUE(filters[0].contains(QString::fromLatin1(pattern))) << pattern;
    EXPECT_EQ(filters[1], "png文件 (*.png)");
    EXPECT_TRUE(filters.contains(QStringLiteral("jpg文件 (*.jpg *.jpeg)")));

    // Each picture takes one U+FFFC character in the text, so four pictures give a four-character
    // text.
    const QString fourPictures(4, QChar(0xFFFC));
    ASSERT_EQ(doc().Text(), fourPictures);
    // Saves with filter 2 (RTF), opens the same file again, and then checks that each picture came
    // back with its size.
    prompts.chooseFiles({workFile("pictures.rtf")}, 2);
    click(ToolId::SaveAs);
    prompts.chooseFiles({workFile("pictures.rtf")}, 1);
    click(ToolId::Open);
    EXPECT_EQ(doc().Text(), fourPictures);
    const QList<QImage> pictures = picturesOf(*doc().document());
    ASSERT_EQ(pictures.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pictures[i].size(), rows[i].second) << rows[i].first;
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The messages are cleared for each tool, so the count of one belongs to that tool alone. The text
// must be untouched and the encoding pane must read empty afterwards.
TEST_F(InsertCommandsTest, ObjectsAndEquationsAreNotSupported)
{
    for (ToolId tool : {ToolId::InsertObject, ToolId::InsertEquation}) {
        doc().setText(QStringLiteral("正文"));
        window().document().setEncoding(QStringLiteral("GBK"));
        prompts.messages.clear();
        click(tool);
        ASSERT_EQ(prompts.messages.size(), 1) << tool;
        EXPECT_EQ(prompts.messages[0].text, "您的系统不支持此项功能！");
        EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
        EXPECT_EQ(prompts.messages[0].title, "提示");
        EXPECT_EQ(doc().Text(), "正文");
        EXPECT_EQ(window().encodingPane(), "");
    }
}
