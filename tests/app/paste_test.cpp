// 粘贴 takes pictures only from the data on the clipboard: HTML from a web page may name any file,
// a pipe or a device as a picture or a background, and none of them is opened.
#include "support/addressspacelimit.h"
#include "support/fifowatch.h"
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QChar Picture(0xFFFC);

// Every file opened in a folder from now on, by anyone.
class OpenedFiles {
public:
    explicit OpenedFiles(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), 0);
    }
    ~OpenedFiles() { ::close(fd_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    QStringList names() const
    {
        QStringList opened;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                opened << (event->len ? QFile::decodeName(event->name) : QStringLiteral("(the folder)"));
                p += sizeof(inotify_event) + event->len;
            }
        return opened;
    }

private:
    int fd_;
};

QImage square(Qt::GlobalColor colour)
{
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QString dataAddress(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

class PasteTest : public MainWindowTest {
protected:
    RichTextBox& box() { return window().editor(); }
    void putOnClipboard(QMimeData* data) { QApplication::clipboard()->setMimeData(data); }
    // How many pictures the document holds that a save can write out as pictures.
    int savedPictures()
    {
        const QString path = workFile(QStringLiteral("saved.rtf"));
        box().SaveFile(path, SaveType::Rtf);
        return int(QString::fromLatin1(readBytes(path)).count(QRegularExpression(QStringLiteral("\\\\picw\\d"))));
    }
};

} // namespace

TEST_F(PasteTest, HtmlNamingFilesPipesAndDevicesInsertsNothingFromThem)
{
    QTemporaryDir elsewhere;
    const QString folder = elsewhere.path();
    ASSERT_TRUE(square(Qt::red).save(folder + "/picture.png"));
    ASSERT_TRUE(square(Qt::blue).save(folder + "/background.png"));
    const FifoWatch pipe(folder + "/pipe");
    openWindow();
    QDir::setCurrent(folder); // where a relative name would be looked for
    const QString html
        = QStringLiteral(
              "<html><head><style>p { background-image: url(%1/background.png) }</style></head>"
              "<body background=\"%1/background.png\">"
              "<table background=\"%1/background.png\"><tr><td background=\"%1/background.png\">格</td></tr></table>"
              "<p>前<img src=\"/dev/zero\"><img src=\"%1/pipe\"><img src=\"file://%1/picture.png\">"
              "<img src=\"%1/picture.png\"><img src=\"picture.png\"><img src=\"http://127.0.0.1:9/p.png\">"
              "<img src=\"%2\">后</p></body></html>")
              .arg(folder, dataAddress(square(Qt::green)));
    box().setText(QStringLiteral("[]"));
    box().setSelStart(1);
    const OpenedFiles opened(folder);
    auto* data = new QMimeData;
    data->setHtml(html);
    putOnClipboard(data);
    {
        // /dev/zero read as a picture would fill the memory.
        const AddressSpaceLimit limit(512 << 20);
        click(ToolId::Paste);
        box().viewport()->grab(); // drawn, so every picture and background is asked for
    }
    EXPECT_EQ(box().Text().count(Picture), 1) << box().Text().toStdString();
    EXPECT_TRUE(box().Text().contains(QStringLiteral("前") + Picture + QStringLiteral("后")));
    EXPECT_TRUE(box().Text().contains(QStringLiteral("格")));
    EXPECT_EQ(savedPictures(), 1); // the one the HTML carried
    EXPECT_EQ(opened.names(), QStringList());
    EXPECT_FALSE(pipe.openedForReading());
}

TEST_F(PasteTest, PicturesTravelWithTheirCopyAndWithImageData)
{
    openWindow();
    box().setText(QStringLiteral("ab"));
    box().setSelStart(1);
    box().insertPicture(square(Qt::red));
    ASSERT_EQ(box().Text(), QString("a") + Picture + "b");

    // Cut and pasted back: the picture is still one the document can write out.
    box().setSelStart(0);
    box().setSelLength(3);
    click(ToolId::Cut);
    EXPECT_TRUE(box().Text().isEmpty());
    click(ToolId::Paste);
    click(ToolId::Paste);
    EXPECT_EQ(box().Text(), QString("a") + Picture + "ba" + Picture + "b");
    EXPECT_EQ(savedPictures(), 2);

    // Into another document, whose pictures are its own.
    RichTextBox other;
    other.Paste();
    EXPECT_EQ(other.Text(), QString("a") + Picture + "b");
    const QString path = workFile(QStringLiteral("other.rtf"));
    other.SaveFile(path, SaveType::Rtf);
    EXPECT_EQ(QString::fromLatin1(readBytes(path)).count(QRegularExpression(QStringLiteral("\\\\picw\\d"))), 1);

    // A picture copied from a web page: image data, and HTML that only names the picture.
    auto* web = new QMimeData;
    web->setImageData(square(Qt::green));
    web->setHtml(QStringLiteral("<img src=\"https://example.com/p.png\">"));
    putOnClipboard(web);
    box().setText(QString());
    click(ToolId::Paste);
    EXPECT_EQ(box().Text(), QString(Picture));
    EXPECT_EQ(savedPictures(), 1);
}
