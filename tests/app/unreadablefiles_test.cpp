// Every road by which a file reaches the document refuses what is no regular file or too large
// before it reads a byte: a pipe with no writer, and a huge sparse file that starts with a
// byte-order mark (which once took the open command past the size check).
#include "support/addressspacelimit.h"
#include "support/fifowatch.h"
#include "support/mainwindowtest.h"

#include "platform/documentfile.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString Access = QStringLiteral("文件访问错误!");
const QString Kept = QStringLiteral("原来的文字");

struct Road {
    const char* name;
    const char* extension;
    QStringList messages;
    std::function<void(const QString& path)> take;
};

QMimeData* filesData(const QString& file)
{
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file)});
    return data;
}

class UnreadableFilesTest : public MainWindowTest {
protected:
    RichTextBox& box() { return window().editor(); }
    void keptDocument()
    {
        box().setText(Kept);
        box().setSelStart(0);
        window().document().markSaved();
        prompts.messages.clear();
    }
    // Every road by which a file reaches the document, with the messages each says when it refuses.
    std::vector<Road> allRoads()
    {
        const auto choose = [this](ToolId tool) {
            return [this, tool](const QString& path) {
                prompts.chooseFiles({path});
                click(tool);
            };
        };
        const auto fromList = [this](bool inserting) {
            return [this, inserting](const QString& path) {
                FileListPanel& panel = window().fileListPanel();
                panel.clear();
                panel.addFiles({path});
                panel.list(panel.sorted()).setCurrentRow(0);
                panel.insertBox().setChecked(inserting);
                panel.openButton().click();
            };
        };
        const auto drop = [this](const QString& path) {
            box().setOLEDropMode(DropMode::Manual);
            const std::unique_ptr<QMimeData> data(filesData(path));
            emit box().OLEDragDrop(data.get());
        };
        return {
            {"打开", "txt", {Access}, choose(ToolId::Open)},
            {"文件1",
             "txt",
             {Access},
             [this](const QString& path) {
                 window().context().bands().showRecentFiles({"1." + path});
                 click(ToolId::Recent1);
             }},
            {"插入文本", "txt", {Access}, choose(ToolId::InsertText)},
            // Failures of the picture insertion end it silently.
            {"插入图片", "bmp", {}, choose(ToolId::InsertPicture)},
            {"file list, replacing", "txt", {Access}, fromList(false)},
            {"file list, inserting", "txt", {Access}, fromList(true)},
            {"file list, picture", "bmp", {Access}, fromList(false)},
            {"drop", "txt", {QStringLiteral("拖放无效!")}, drop},
            {"drop, picture", "bmp", {QStringLiteral("拖放无效!")}, drop},
        };
    }
    // A file of 1.5 GiB of which only the UTF-8 byte-order mark is written.
    QString hugeFileWithMark(const QString& name)
    {
        const QString path = workFile(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF");
        EXPECT_TRUE(file.resize(qint64(3) << 29));
        EXPECT_GT(file.size(), DocumentFile::MaxBytes);
        return path;
    }
};

} // namespace

TEST_F(UnreadableFilesTest, EveryRoadRefusesAPipeAndAHugeFileBeforeReading)
{
    const FifoWatch textPipe(workFile(QStringLiteral("pipe.txt")));
    const FifoWatch picturePipe(workFile(QStringLiteral("pipe.bmp")));
    hugeFileWithMark(QStringLiteral("huge.txt"));
    hugeFileWithMark(QStringLiteral("huge.bmp"));
    openWindow();

    const std::vector<Road> roads = allRoads();
    for (const Road& road : roads) {
        for (const char* kind : {"pipe", "huge"}) {
            const QString path = workFile(QStringLiteral("%1.%2").arg(kind, road.extension));
            SCOPED_TRACE(std::string(road.name) + " " + path.toStdString());
            keptDocument();
            {
                const AddressSpaceLimit limit(512 << 20);
                road.take(path);
            }
            EXPECT_EQ(prompts.texts(), road.messages);
            EXPECT_EQ(box().Text(), Kept);
        }
    }
    EXPECT_FALSE(textPipe.openedForReading());
    EXPECT_FALSE(picturePipe.openedForReading());

    // The command line: the file does not become the document or its name.
    for (const char* kind : {"pipe", "huge"}) {
        const QString path = workFile(QStringLiteral("%1.txt").arg(kind));
        SCOPED_TRACE(path.toStdString());
        prompts.messages.clear();
        MainWindow& w = openWindow('"' + path + '"');
        EXPECT_EQ(prompts.texts(), QStringList{Access});
        EXPECT_TRUE(w.editor().Text().isEmpty());
        EXPECT_EQ(w.document().file().path, "新文件.txt");
    }
    EXPECT_FALSE(textPipe.openedForReading());
}

TEST_F(UnreadableFilesTest, EveryRoadRefusesAFileOfMoreParagraphsThanMemoryHoldsAndKeepsTheDocument)
{
    // 16 M empty lines: a few megabytes on the disk, gigabytes as a document.
    for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(QByteArray(lineEnd).toHex().toStdString());
        const QString path = workFile(QStringLiteral("lines.txt"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.write(QByteArray(lineEnd).repeated(16 << 20)) > 0);
        }
        openWindow();
        for (const Road& road : allRoads()) {
            if (QByteArray(road.extension) != "txt")
                continue;
            SCOPED_TRACE(road.name);
            keptDocument();
            {
                const AddressSpaceLimit limit(512 << 20);
                road.take(path);
            }
            EXPECT_EQ(prompts.texts(), road.messages);
            EXPECT_EQ(box().Text(), Kept);
        }
        prompts.messages.clear();
        const AddressSpaceLimit limit(512 << 20);
        MainWindow& w = openWindow('"' + path + '"');
        EXPECT_EQ(prompts.texts(), QStringList{Access});
        EXPECT_TRUE(w.editor().Text().isEmpty());
    }
}
