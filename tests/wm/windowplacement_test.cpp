// The program's windows on a real X display under a window manager, which frames each window and
// places it where the program asks: the windows centred on the screen are centred with their
// frames, and the main window and the preview have their title bars on the screen.
// scripts/with-window-manager.sh starts the display and the window manager for this test.
#include "support/mainwindowtest.h"
#include "support/pagination.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

class WindowPlacementTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X display with a window manager";
        MainWindowTest::SetUp();
    }

    // The window manager frames a window a moment after it is shown, and the program then places
    // it again, and goes on putting it back for a moment while the window manager settles it. On a
    // loaded machine each of these comes late: waits until the window is framed and its frame has
    // stood still for half a second.
    static QRect settledFrame(const QWidget& window)
    {
        constexpr int StillPolls = 5;
        QRect frame;
        int still = 0;
        for (int tries = 0; tries < 150 && still < StillPolls; ++tries) {
            QTest::qWait(100);
            const QRect now = window.frameGeometry();
            still = now == frame && now != window.geometry() ? still + 1 : 0;
            frame = now;
        }
        return frame;
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Where the screen is saved for a look at it, when the caller asks for that.
    static void saveScreen(const QString& name)
    {
        const QString folder = qEnvironmentVariable("MOZHOU_SHOTS");
        if (!folder.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

TEST_F(WindowPlacementTest, MainWindowAndPreviewKeepTheirTitleBarsOnTheScreen)
{
    writeBytes(workFile("page.dat"), "20,20,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
    MainWindow& w = openWindow();
    const QRect area = screenArea();
    QRect frame = settledFrame(w);
    EXPECT_GT(w.geometry().top(), frame.top()) << "framed by the window manager";
    EXPECT_EQ(frame.top(), area.top());
    EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
    EXPECT_LE(frame.bottom(), area.bottom());

    w.editor().setText(pagination::chineseText(40).replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")));
    w.editor().setSelStart(0);
    click(ToolId::Preview);
    QWidget* preview = w.toolWindow(ToolWindow::Preview);
    ASSERT_NE(preview, nullptr);
    frame = settledFrame(*preview);
    EXPECT_EQ(frame.topLeft(), area.topLeft());
    EXPECT_LE(frame.bottom(), area.bottom());
    EXPECT_GT(preview->geometry().top(), area.top()) << "the title bar above the window is on the screen";
    saveScreen(QStringLiteral("preview"));
}

TEST_F(WindowPlacementTest, WindowsThatOpenCentredAreCentredWithTheirFrames)
{
    MainWindow& w = openWindow();
    settledFrame(w);
    struct Case {
        ToolId tool;
        ToolWindow window;
    };
    const Case cases[] = {
        // clang-format off
        {ToolId::PageSetup, ToolWindow::PageSetup},        {ToolId::Calculator, ToolWindow::Calculator},
        {ToolId::InsertArtText, ToolWindow::ArtText},     {ToolId::InsertSymbol, ToolWindow::Symbols},
        {ToolId::About, ToolWindow::About},            {ToolId::LineSpacing, ToolWindow::LineSpacing},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool);
        click(c.tool);
        QWidget* shown = w.toolWindow(c.window);
        ASSERT_NE(shown, nullptr);
        const QRect frame = settledFrame(*shown);
        const QPoint offset = frame.center() - screenArea().center();
        EXPECT_LE(std::abs(offset.x()), 1)
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_LE(std::abs(offset.y()), 1)
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.window == ToolWindow::PageSetup)
            saveScreen(QStringLiteral("pagesetup"));
        shown->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The windows left where the window manager puts them open wholly on the screen; one it puts
// partly below the screen's bottom, as a busy window manager did, comes up onto the screen.
TEST_F(WindowPlacementTest, WindowsLeftToTheWindowManagerOpenWhollyOnTheScreen)
{
    MainWindow& w = openWindow();
    settledFrame(w);
    const std::pair<ToolId, ToolWindow> cases[] = {{ToolId::Find, ToolWindow::Find},
                                                   {ToolId::Help, ToolWindow::Help},
                                                   {ToolId::SpeechSettings, ToolWindow::SpeechSettings}};
    for (const auto& [tool, window] : cases) {
        for (const bool putBelow : {false, true}) {
            SCOPED_TRACE(testing::Message() << tool << (putBelow ? " put partly below" : ""));
            click(tool);
            QWidget* shown = w.toolWindow(window);
            ASSERT_NE(shown, nullptr);
            if (putBelow)
                shown->move(screenArea().right() - 100, screenArea().bottom() - 60);
            const QRect frame = settledFrame(*shown);
            EXPECT_TRUE(screenArea().contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            shown->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
