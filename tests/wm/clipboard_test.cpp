// Another program on a real X display pastes what the window copied: windowping (bench/outside/),
// a client of the display of its own, asks the window for the clipboard as other programs do.
// scripts/with-window-manager.sh starts the display for this test.
#include "platform/clipboardtransfers.h"
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

namespace {

class ClipboardUnderX : public OpenWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X display";
        OpenWindowTest::SetUp();
        asker_.start(QStringLiteral(MOZHOU_WINDOWPING), {QString::number(window().winId())});
        ASSERT_TRUE(asker_.waitForStarted());
    }

    void TearDown() override
    {
        if (asker_.state() == QProcess::Running) {
            asker_.write("quit\n");
            asker_.waitForFinished();
        }
        OpenWindowTest::TearDown();
    }

    struct Pasted {
        QByteArray bytes;
        qint64 largestPiece = -1;
    };

    // Pastes the clipboard in the target as the other program; the window goes on meanwhile.
    Pasted paste(const QByteArray& target)
    {
        const QString file = workFile(QStringLiteral("pasted"));
        asker_.write("paste " + target + ' ' + QFile::encodeName(file) + '\n');
        const QDeadlineTimer deadline(60'000);
        QList<QByteArray> words;
        while (words.value(0) != "pasted" && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            while (asker_.canReadLine() && words.value(0) != "pasted")
                words = asker_.readLine().trimmed().split(' ');
        }
        return {readBytes(file), words.value(3).toLongLong()};
    }

    // Selects all and copies, as the user does.
    void copyAll()
    {
        click(ToolId::SelectAll);
        click(ToolId::Copy);
    }

    static QByteArray held(const QString& format) { return QApplication::clipboard()->mimeData()->data(format); }

private:
    QProcess asker_;
};

} // namespace

TEST_F(ClipboardUnderX, ALongCopyComesWholeInPiecesTheWindowsThreadDoesNotWrite)
{
    QString text;
    while (text.size() < 3'000'000)
        text += QStringLiteral("墨舟把文档送往打印机。Copy 1+1=2\r\n");
    doc().setText(text);
    copyAll();
    for (const auto& [target, format] : {std::pair{"UTF8_STRING", "text/plain"}, {"text/html", "text/html"}}) {
        SCOPED_TRACE(target);
        const Pasted pasted = paste(target);
        const QByteArray expected = held(QString::fromLatin1(format));
        EXPECT_GT(expected.size(), 3 * ClipboardTransfers::PieceBytes);
        EXPECT_TRUE(pasted.bytes == expected) << pasted.bytes.size() << " of " << expected.size() << " bytes";
        EXPECT_LE(pasted.largestPiece, ClipboardTransfers::PieceBytes);
    }
    EXPECT_EQ(QString::fromUtf8(held(QStringLiteral("text/plain"))),
              QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // A short copy goes as Qt gives it, at once.
    doc().setText(QStringLiteral("墨舟\r\n短"));
    copyAll();
    const Pasted pasted = paste("UTF8_STRING");
    EXPECT_EQ(QString::fromUtf8(pasted.bytes), QStringLiteral("墨舟\n短"));
    EXPECT_EQ(pasted.largestPiece, pasted.bytes.size());
}
