// 打印 from the main window: the page setup opens with 打 印, and its job goes to the printer in
// steps while the window goes on, under the document's name; Esc stops it.
#include "app/documentarea.h"
#include "printing/pagesetupwindow.h"
#include "printing/previewwindow.h"
#include "support/cupspdf.h"
#include "support/eventloop.h"
#include "support/mainwindowtest.h"

#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

class PrintCommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (!cupspdf::queueIsTheFirstChoice())
            GTEST_SKIP() << "the program starts on another printer than " << cupspdf::Queue.toStdString();
        stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    }

    // A file of that many paragraphs named `name` + the stamp, opened in a new window.
    void openDocument(const QString& name, int paragraphs)
    {
        QString text;
        for (int paragraph = 1; paragraph <= paragraphs; ++paragraph)
            text += QStringLiteral("%1%2第%3段：墨舟把文档送往打印机，一页一页地打印。\r\n")
                        .arg(name, stamp)
                        .arg(paragraph);
        const QString file = workFile(name + stamp + QStringLiteral(".txt"));
        writeBytes(file, text.toUtf8());
        openWindow(file);
    }

    // 打 印 of the page setup that 打印 opens.
    QPushButton& printButton()
    {
        click(ToolId::Print);
        auto* setup = static_cast<PageSetupWindow*>(window().toolWindow(ToolWindow::PageSetup));
        EXPECT_TRUE(setup->printButton().isVisible());
        return setup->printButton();
    }

    QString stamp;
};

} // namespace

TEST_F(PrintCommandTest, ALongDocumentPrintsInStepsUnderItsName)
{
    openDocument(QStringLiteral("steps"), 1500);
    QPushButton& print = printButton();
    EXPECT_TRUE(eventLoopTurnsDuring([&] { print.click(); }));
    EXPECT_EQ(prompts.texts(), QStringList());
    const QFrame& strip = window().documentArea().progressFrame();
    EXPECT_EQ(strip.findChild<QWidget*>()->width(), strip.width());

    const QString pdf = cupspdf::awaitPdfNamed(QStringLiteral("steps") + stamp);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF named after the document in " << cupspdf::Folder.toStdString();
    run(ToolId::Preview);
    const int pages = static_cast<PreviewWindow*>(window().toolWindow(ToolWindow::Preview))->pageCount();
    EXPECT_GT(pages, 10);
    EXPECT_TRUE(cupspdf::run("pdfinfo", {pdf}).contains(QStringLiteral("Pages:           %1\n").arg(pages)));
}

// A first run, with no page.dat: the job keeps its text inside the margins of a first run (the
// queue reports none of its own: 20 mm on every side), never at the sheet's edge.
TEST_F(PrintCommandTest, OnAFirstRunTheJobStandsInsideTheMargins)
{
    openDocument(QStringLiteral("margins"), 80);
    ASSERT_FALSE(QFile::exists(QStringLiteral("page.dat")));
    printButton().click();
    EXPECT_EQ(prompts.texts(), QStringList());
    const QString pdf = cupspdf::awaitPdfNamed(QStringLiteral("margins") + stamp);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF named after the document in " << cupspdf::Folder.toStdString();
    EXPECT_TRUE(cupspdf::textStandsAtMargins(pdf, 20));
}

// Esc while the job is on its way stops it: nothing of it reaches the printer. The queue prints
// its jobs in turn, so once a later job is out, the stopped one would be out too had it gone.
TEST_F(PrintCommandTest, EscStopsTheJobAndNothingOfItIsSent)
{
    const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
    openDocument(QStringLiteral("stopped"), 1500);
    QPushButton& print = printButton();
    QTimer::singleShot(0, &window(), [this] { QTest::keyClick(&window(), Qt::Key_Escape); });
    print.click();
    EXPECT_EQ(prompts.texts(), QStringList());

    openDocument(QStringLiteral("later"), 1);
    printButton().click();
    ASSERT_FALSE(cupspdf::awaitPdfNamed(QStringLiteral("later") + stamp).isEmpty());
    EXPECT_EQ(cupspdf::pdfsHolding(sent, QStringLiteral("stopped") + stamp), QStringList());
}

// A job carries the document's name as its title and nothing after it, and the PDF printer names
// its file after that title: the name without its extension (a Chinese one as cups-pdf writes
// it), then the job's number.
TEST_F(PrintCommandTest, AJobIsTitledExactlyWithTheDocumentsName)
{
    for (const QString& name : {QStringLiteral("para"), QStringLiteral("中文说明")}) {
        const QDateTime sent = QDateTime::currentDateTime().addSecs(-1);
        openDocument(name, 1);
        printButton().click();
        const QString pdf = QFileInfo(cupspdf::awaitPdf(sent, name + stamp)).fileName();
        ASSERT_FALSE(pdf.isEmpty()) << "no PDF of the job in " << cupspdf::Folder.toStdString();
        const QRegularExpressionMatch job = QRegularExpression(QStringLiteral("-job_(\\d+)\\.pdf$")).match(pdf);
        ASSERT_TRUE(job.hasMatch()) << pdf.toStdString();
        EXPECT_EQ(cupspdf::jobTitle(job.captured(1).toInt()).toStdString(), (name + stamp + ".txt").toStdString());
        EXPECT_TRUE(pdf.endsWith(stamp + job.captured(0))) << pdf.toStdString();
        if (name == QStringLiteral("para")) {
            EXPECT_EQ(pdf.toStdString(), (name + stamp + job.captured(0)).toStdString());
        }
    }
}
