/*
 * Tests the main window's start-up and close. They check how the command-line path sets the
 * caption, the current file and the text. They check the recent-file list read from "text" and the
 * band flags from "st.dat" in the program folder, and page settings from page.dat in the current
 * directory. On close, they check what it writes, when it asks, and that it waits for a running
 * save or other work. Each test opens windows through the fixture's openWindow and scripts the
 * answers of prompts before the action that asks. HeldFile keeps an flock held so a save of that
 * file waits until release.
 */
#include "commands/filedialogs.h"
#include "support/mainwindowtest.h"

#include <QDir>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conversion/codepage.h"
#include "platform/aside.h"
#include "platform/donesound.h"
#include "platform/stopkey.h"
#include "printing/pagemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// A file with a second name, which a save writes in place, under the lock that another save of it
// holds: a save of it waits while the lock is held.
class HeldFile {
public:
    // Writes the content, adds a hard link at path plus ".link", then opens the file read-only and
    // takes an exclusive flock that lasts until release or destruction.
    HeldFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        // link fails if the ".link" name already exists, so callers must remove it first.
        EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        // On a freshly written file no one else locks, this succeeds at once; any other exclusive
        // flock on the file then blocks.
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    }
    // Closing the descriptor also drops the lock, so an unreleased lock ends with the object.
    ~HeldFile() { ::close(fd_); }
    void release() { ::flock(fd_, LOCK_UN); }

private:
    // Stays -1 until the constructor opens the file.
    int fd_ = -1;
};

// Adds short lookups into the window's bar: a band's visibility, a View menu check mark, a File
// menu tool.
class StartUpTest : public MainWindowTest {
protected:
    bool shown(BandId band) { return window().bar().band(band).Visible(); }
    bool viewChecked(ToolId tool) { return window().bar().tool(BandId::ViewMenu, tool).Checked(); }
    Tool fileMenu(ToolId tool) { return window().bar().tool(BandId::FileMenu, tool); }
};

} // namespace

TEST_F(StartUpTest, CaptionAndCurrentFileFromTheCommandLine)
{
    // The file is GBK with CR LF line ends, as the rows expect the text back unchanged.
    const QString path = workFile(QStringLiteral("笔记.txt"));
    writeBytes(path, Cp936::encode(u"第一行\r\n第二行"));
    struct Row {
        QString commandLine;
        QString caption, currentFile, text;
    };
    const Row rows[] = {
        {QString(), "墨舟3.0", QString(), QString()},
        {u'"' + path + u'"', path + "——墨舟3.0", path, "第一行\r\n第二行"},
        {path, path + "——墨舟3.0", path, "第一行\r\n第二行"},
        // A path that cannot be read leaves a new document, so a later save never writes there.
        {workFile(QStringLiteral("missing.txt")), "新文件.txt——墨舟3.0", "新文件.txt", QString()},
    };
    for (const Row& r : rows) {
        // Opens a fresh window for each row with that row's command line.
        MainWindow& w = openWindow(r.commandLine);
        EXPECT_EQ(w.windowTitle(), r.caption) << r.commandLine.toStdString();
        EXPECT_EQ(w.document().file().path, r.currentFile);
        EXPECT_EQ(w.editor().Text(), r.text);
        // A new document "新文件.txt" offers no file name to the dialogs; a loaded file offers its
        // own path.
        EXPECT_EQ(OfferedFileName(w.context()), r.currentFile == "新文件.txt" ? QString() : r.currentFile);
    }
}

TEST_F(StartUpTest, TheWindowShowsBeforeACommandLineFileHasLoaded)
{
    // Each paragraph is four characters plus CR LF, six units, so the loaded text is 6 × 300,000 =
    // 1,800,000 long.
    constexpr int Paragraphs = 300'000;
    const QString path = workFile(QStringLiteral("长文.txt"));
    writeBytes(path, Cp936::encode(u"一段文字\r\n").repeated(Paragraphs));
    // Looks at the window whenever the event loop runs, the load's own waiting included.
    bool shownWhileLoading = false;
    // With interval 0 the timer fires every time the event loop gets to run, so it samples the
    // window while openWindow is still loading.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        MainWindow* w = nullptr;
        // openWindow has not returned yet, so the window is found among the top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<MainWindow*>(top))
                w = main;
        // Counts only a window that is visible, exposed and still has an empty document, which is
        // the state before the file's text arrives.
        if (w && w->isVisible() && w->windowHandle()->isExposed() && w->document().editor().TextLength() == 0)
            shownWhileLoading = true;
    });
    probe.start(0);
    MainWindow& w = openWindow(path);
    probe.stop();
    EXPECT_TRUE(shownWhileLoading);
    EXPECT_EQ(w.editor().TextLength(), 6 * Paragraphs);
    const QFrame& strip = w.documentArea().progressFrame();
    EXPECT_TRUE(strip.isVisible());
    // The progress strip stays shown, but its inner bar shrinks back to zero width once loading is
    // done.
    EXPECT_EQ(strip.findChild<QWidget*>()->width(), 0) << "the load is over";
    // As if the file had loaded before the rest of the start-up: nothing to take back, nothing
    // changed, the caption named after the file.
    EXPECT_FALSE(w.document().isChanged());
    EXPECT_FALSE(w.document().history().canUndo());
    EXPECT_EQ(w.windowTitle(), path + "——墨舟3.0");
}

TEST_F(StartUpTest, KeysGoToTheDocumentFromTheStart)
{
    const QString path = workFile(QStringLiteral("笔记.txt"));
    writeBytes(path, Cp936::encode(u"第一行\r\n第二行"));
    // Runs once with no file and once with a loaded one.
    for (const QString& commandLine : {QString(), path}) {
        MainWindow& w = openWindow(commandLine);
        EXPECT_EQ(w.focusWidget(), &w.editor());
        // Delivered as the window system delivers keys: to the window's focus.
        QTest::keyClick(w.windowHandle(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w.windowHandle(), Qt::Key_A);
        EXPECT_TRUE(w.editor().Text().endsWith(u'a')) << commandLine.toStdString();
    }
}

TEST_F(StartUpTest, ACommandLinePathThatCannotBeReadIsReported)
{
    // A folder, a missing file and a pipe: none is read, none hangs, each is named as a failure.
    QDir(workFile(QString())).mkdir(QStringLiteral("folder"));
    const QString pipe = workFile(QStringLiteral("pipe"));
    // A FIFO with no writer would block a plain read, which is the hang this test rules out.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {workFile(QStringLiteral("folder")), workFile(QStringLiteral("gone.txt")), pipe}) {
        // Cleared for each path so the check sees only that path's message.
        prompts.messages.clear();
        MainWindow& w = openWindow(path);
        EXPECT_EQ(prompts.texts(), QStringList({"文件访问错误!"})) << path.toStdString();
        // Each failure falls back to a new document.
        EXPECT_EQ(w.document().file().path, "新文件.txt");
    }
}

TEST_F(StartUpTest, RecentFileListFromText)
{
    // Two numbered entries fill Recent1 and Recent2 with their lines as captions; the unused slots
    // stay hidden with their default captions, and the separator shows.
    writeBytes(programFile("text"), Cp936::encode(u"1.C:\\a.txt\r\n2.C:\\b.txt\r\n"));
    openWindow();
    EXPECT_TRUE(fileMenu(ToolId::Recent1).Visible());
    EXPECT_EQ(fileMenu(ToolId::Recent1).Caption(), "1.C:\\a.txt");
    EXPECT_EQ(fileMenu(ToolId::Recent2).Caption(), "2.C:\\b.txt");
    EXPECT_FALSE(fileMenu(ToolId::Recent3).Visible());
    EXPECT_FALSE(fileMenu(ToolId::Recent4).Visible());
    EXPECT_EQ(fileMenu(ToolId::Recent4).Caption(), "文件4");
    EXPECT_TRUE(fileMenu(ToolId::RecentSeparator).Visible());
}

TEST_F(StartUpTest, RecentFileListThatCannotBeUsed)
{
    // Six bare numbers and an empty file each leave every recent entry and the separator hidden.
    for (const QByteArray& content : {QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"), QByteArray()}) {
        writeBytes(programFile("text"), content);
        openWindow();
        for (ToolId entry :
             {ToolId::Recent1, ToolId::Recent2, ToolId::Recent3, ToolId::Recent4, ToolId::RecentSeparator})
            EXPECT_FALSE(fileMenu(entry).Visible()) << entry;
    }
}

TEST_F(StartUpTest, BandFlagsFromStDat)
{
    // Eight space-separated flags; the first hides the toolbar and the ruler is hidden too.
    writeBytes(programFile("st.dat"), " 0  1  1  1  1  1  0  1 \r\n");
    MainWindow& w = openWindow();
    EXPECT_FALSE(shown(BandId::Toolbar));
    EXPECT_FALSE(viewChecked(ToolId::ViewToolbar));
    EXPECT_FALSE(shown(BandId::Ruler));
    EXPECT_FALSE(viewChecked(ToolId::ViewRuler));
    EXPECT_TRUE(w.documentArea().rulerHolder().isHidden());
    EXPECT_TRUE(shown(BandId::Conversion1));
    // A 1 never shows a band, the ruler's excepted.
    EXPECT_FALSE(shown(BandId::FileList));
}

TEST_F(StartUpTest, BandFlagsThatStopEarlyOrAreTooFew)
{
    // Reading stops at the "x": the first three zeros hide the toolbar and Conversion2, while the
    // bands after it keep their shown defaults.
    writeBytes(programFile("st.dat"), "0,0,0,x,0,0,0,0\r\n");
    openWindow();
    EXPECT_FALSE(shown(BandId::Toolbar));
    EXPECT_FALSE(shown(BandId::Conversion2));
    EXPECT_TRUE(shown(BandId::Conversion3));
    EXPECT_TRUE(shown(BandId::FormatBar));

    // Seven flags are too few: the toolbar and ruler stay shown even though the first flag is 0.
    writeBytes(programFile("st.dat"), "0 0 0 0 0 0 0\r\n");
    openWindow();
    EXPECT_TRUE(shown(BandId::Toolbar));
    EXPECT_TRUE(shown(BandId::Ruler));
}

TEST_F(StartUpTest, ClosingWritesTheBandFlagsByteExact)
{
    MainWindow& w = openWindow();
    w.bar().band(BandId::Conversion2).setVisible(false);
    EXPECT_TRUE(w.close());
    // Each flag is written as space, digit, space, followed by CR LF; hiding Conversion2 makes the
    // third flag 0.
    EXPECT_EQ(readBytes(programFile("st.dat")), QByteArray(" 1  1  0  1  1  1  1  0 \r\n"));
}

TEST_F(StartUpTest, PageSettingsAreReadFromTheCurrentDirectory)
{
    // A 210 mm paper width × 1440 / 25.4 ≈ 11906.9 twips rounds to 11907, and a 30 mm margin ≈
    // 1700.8 rounds to 1701.
    writeBytes(workFile("page.dat"), "30,30,25,25,1,297,210,9,0,\"PDF\",\"A4\"\r\n");
    const PageSettings& page = openWindow().session().page;
    EXPECT_EQ(page.paperWidthTwips, 11907);
    EXPECT_EQ(page.marginsTwips.left, 1701);
    EXPECT_EQ(page.paperName, "A4");
}

TEST_F(StartUpTest, CloseAsksOnlyForAChangedDocument)
{
    MainWindow& w = openWindow();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompts.messages.isEmpty());

    MainWindow& changed = openWindow();
    changed.editor().setText(QStringLiteral("未保存的文字"));
    // No to the save question closes without saving.
    prompts.answer(MsgBoxResult::No);
    EXPECT_TRUE(changed.close());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "文件尚未存盘，保存吗?");
    EXPECT_EQ(prompts.messages[0].title, "提示");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
}

TEST_F(StartUpTest, CancelAtTheCloseQuestionKeepsTheWindowButSavesTheFlags)
{
    MainWindow& w = openWindow();
    w.editor().setText(QStringLiteral("未保存的文字"));
    prompts.answer(MsgBoxResult::Cancel);
    // Cancel makes close return false and keeps the text, yet st.dat has already been written.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QFile::exists(programFile("st.dat")));
    EXPECT_EQ(w.editor().Text(), "未保存的文字");
}

TEST_F(StartUpTest, YesAtTheCloseQuestionSavesOrKeepsTheWindowOpen)
{
    MainWindow& w = openWindow();
    w.editor().setText(QStringLiteral("要保存的文字"));
    prompts.answer(MsgBoxResult::Yes);
    // Yes with a cancelled file dialog saves nothing, so the close is refused.
    prompts.cancelFileDialog();
    EXPECT_FALSE(w.close()); // no save happened: nothing may be lost
    EXPECT_TRUE(w.isVisible());

    prompts.answer(MsgBoxResult::Yes);
    // Yes with a chosen file saves the text there in GBK, and then the window closes.
    prompts.chooseFiles({workFile(QStringLiteral("kept.txt"))}, 1);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(readBytes(workFile(QStringLiteral("kept.txt"))), Cp936::encode(u"要保存的文字"));
}

// A close while a save runs waits for the save, then closes as after any save: with no question
// when the save succeeded, with the question when it failed.
TEST_F(StartUpTest, ACloseWhileASaveRunsWaitsForTheSave)
{
    const QString file = workFile(QStringLiteral("文档.txt"));
    const QByteArray saved = Cp936::encode(u"新的文字");
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "the save succeeds" : "the save fails");
        // Clears the previous iteration's files, since HeldFile's link needs both names free.
        QFile::remove(file);
        QFile::remove(file + ".link");
        HeldFile held(file, "old");
        MainWindow& w = openWindow('"' + file + '"');
        w.editor().setText(QStringLiteral("新的文字"));
        prompts.messages.clear();
        // For the failing save: OK dismisses the access error, then Cancel answers the close
        // question, keeping the window.
        if (!saves) {
            prompts.answer(MsgBoxResult::OK);
            prompts.answer(MsgBoxResult::Cancel);
        }
        // Closed while the save waits for the lock; a save that succeeds gets it then.
        QTimer::singleShot(200, &w, [&] {
            w.close();
            EXPECT_TRUE(w.isVisible()) << "closed under the save";
            if (saves)
                held.release();
        });
        click(ToolId::Save);
        if (saves) {
            // A successful save closes the window with no question and leaves the new GBK bytes in
            // the file.
            EXPECT_TRUE(prompts.messages.isEmpty());
            EXPECT_EQ(readBytes(file), saved);
            EXPECT_FALSE(w.isVisible());
        } else {
            // A failed save reports the error, leaves the old bytes, and the close then asks and
            // is cancelled.
            EXPECT_EQ(prompts.texts(), (QStringList{"文件访问错误!", "文件尚未存盘，保存吗?"}));
            EXPECT_EQ(readBytes(file), "old");
            EXPECT_TRUE(w.isVisible());
        }
    }
}

// Work under way is waited for: the window closes once it has ended. Work a tool window runs aside,
// the wait for the HTML of a long copy another program asks for, and the looks of the stop key
// while a search runs each count.
TEST_F(StartUpTest, ACloseWhileWorkIsUnderWayWaitsForIt)
{
    using namespace std::chrono_literals;
    // Calls meanwhile every 5 ms until the close has run or 20 seconds have passed, so a work that
    // never sees the close still ends.
    const auto until = [](const std::atomic<bool>& closed, const std::function<void()>& meanwhile) {
        for (const auto end = std::chrono::steady_clock::now() + 20s;
             !closed && std::chrono::steady_clock::now() < end;) {
            meanwhile();
            std::this_thread::sleep_for(5ms);
        }
    };
    // Each work holds up the close: a loop run through runAside, fetching the HTML of the long
    // copy from the clipboard, and polling a StopKey.
    const std::pair<const char*, std::function<void(MainWindow&, const std::atomic<bool>&)>> works[] = {
        {"aside", [&](MainWindow&, const std::atomic<bool>& closed) { runAside([&] { until(closed, [] {}); }); }},
        {"a copy's HTML", [](MainWindow&, const std::atomic<bool>&) { QApplication::clipboard()->mimeData()->html(); }},
        {"the stop key",
         [&](MainWindow&, const std::atomic<bool>& closed) {
             StopKey stop;
             until(closed, [&] { stop.requested(); });
         }},
    };
    for (const auto& [name, work] : works) {
        SCOPED_TRACE(name);
        MainWindow& w = openWindow();
        // The 200,000 copied lines make the clipboard's HTML slow to produce.
        w.editor().setText(QStringLiteral("墨舟把文档送往打印机。\r\n").repeated(200000));
        w.editor().setSelStart(0);
        w.editor().setSelLength(w.editor().TextLength());
        w.editor().Copy();
        // Nothing to save: the close asks nothing.
        w.document().markSaved();
        std::atomic<bool> closed{false};
        // Fires once the work lets the event loop run; closed is set only after close has
        // returned.
        QTimer::singleShot(0, &w, [&] {
            w.close();
            closed = true;
        });
        work(w, closed);
        // Shows the close ran during the work, yet the window must still be shown when the work
        // returns.
        EXPECT_TRUE(closed);
        EXPECT_TRUE(w.isVisible()) << "closed under the work";
        // The deferred close then hides the window within 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 20'000));
        EXPECT_TRUE(prompts.messages.isEmpty());
    }
}

TEST_F(StartUpTest, TheCompletionSoundIsTheWaveOfTheResources)
{
    // A RIFF header at offset 0 with "WAVE" at bytes 8 to 11; bytes 4 to 7 hold the chunk size and
    // are not checked.
    EXPECT_TRUE(DoneSoundData().startsWith("RIFF"));
    EXPECT_EQ(DoneSoundData().mid(8, 4), "WAVE");
}
