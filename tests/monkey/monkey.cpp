// The monkey: the main window driven by chance from a fixed seed. It clicks tools by name from
// the program's own command table, answers every prompt at random, types, selects, pastes,
// drops files, inserts pictures and presses the buttons of the tool windows, on random documents;
// after every step it checks the window's invariants, now and then that the document survives an
// RTF save and reopen, and a watchdog ends the run when a step does not return.
//
//   monkey --seed N --steps M [--step-timeout SECONDS] [--longest CHARACTERS] [--skip TOOL,TOOL]
//          [--trace 1] [--memory-limit MEGABYTES]
//
// --skip leaves tools out, such as the reading-aloud ones where the speech library's own faults
// would end a run under a sanitizer; --trace 1 prints every step as it begins; --memory-limit
// bounds the address space, so that a step that takes memory without end fails at once instead of
// taking the machine's (not with AddressSanitizer, which needs far more address space).
//
// Exits 0 when every step returned and every invariant held; otherwise prints the seed, the step
// and what went wrong, and exits 1 (a broken invariant) or aborts (a hang).

#include "dice.h"
#include "invariants.h"
#include "randomanswers.h"
#include "randomdocuments.h"

#include "app/filelistpanel.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "commands/tooltable.h"
#include "platform/desktop.h"
#include "platform/programfolder.h"
#include "platform/richtextbox.h"
#include "platform/sound.h"
#include "platform/symbolfonts.h"
#include "platform/voice.h"
#include "support/openedurls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// The step under way, for the message of a run that ends in an uncaught exception.
std::string currentStep;

// Ends the process when a step runs longer than its limit, naming the step; with trace, names
// every step as it begins.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, bool trace) : limit_(limit), trace_(trace), thread_([this] { watch(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void begin(const QString& step)
    {
        std::lock_guard lock(mutex_);
        step_ = step.toStdString();
        currentStep = step_;
        deadline_ = std::chrono::steady_clock::now() + limit_;
        running_ = true;
        if (trace_) {
            std::fprintf(stderr, "monkey: %s\n", step_.c_str());
            std::fflush(stderr);
        }
    }
    void end()
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            if (running_ && std::chrono::steady_clock::now() > deadline_) {
                std::fprintf(stderr, "monkey: HANG, no return within %lld s from %s\n",
                             static_cast<long long>(limit_.count()), step_.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::chrono::seconds limit_;
    bool trace_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string step_;
    std::chrono::steady_clock::time_point deadline_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

class Silence : public SoundOutput {
public:
    void stop() override {}
    void play(const QByteArray&) override {}
};

class SilentSpeech : public SpeechOutput {
public:
    void begin(int) override {}
    bool write(const QByteArray&) override { return true; }
    void end() override {}
    void stop() override {}
};

struct Options {
    quint64 seed = 1;
    int steps = 1000;
    int stepTimeout = 60;
    int longest = 300000;
    QStringList skipped;
    bool trace = false;
    qint64 memoryLimitMb = 0;
};

Options readOptions(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--seed")
            o.seed = args[i + 1].toULongLong();
        else if (args[i] == u"--steps")
            o.steps = args[i + 1].toInt();
        else if (args[i] == u"--step-timeout")
            o.stepTimeout = args[i + 1].toInt();
        else if (args[i] == u"--longest")
            o.longest = args[i + 1].toInt();
        else if (args[i] == u"--skip")
            o.skipped = args[i + 1].split(u',');
        else if (args[i] == u"--trace")
            o.trace = args[i + 1] == u"1";
        else if (args[i] == u"--memory-limit")
            o.memoryLimitMb = args[i + 1].toLongLong();
    }
    return o;
}

// The windows other than the main one that are open now.
QList<QWidget*> toolWindows(const MainWindow& main)
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && w->isWindow() && !qobject_cast<const QMenu*>(w))
            windows << w;
    return windows;
}

template <class T>
QList<T*> usable(QWidget* window)
{
    QList<T*> found;
    for (T* w : window->findChildren<T*>())
        if (w->isVisible() && w->isEnabled())
            found << w;
    return found;
}

class Monkey {
public:
    Monkey(const Options& options, const QString& folder)
        : options_(options), dice_(options.seed), folder_(folder),
          answers_(~options.seed, writeFilesToOpen(dice_, folder), folder),
          watchdog_(std::chrono::seconds(options.stepTimeout), options.trace)
    {
        for (const ToolEntry& tool : toolEntries())
            if (tool.command && !options.skipped.contains(QString::fromUtf16(tool.name)))
                commands_ << tool.id;
        // A second name of a file, so that saving it is written in place.
        QFile::link(folder + QStringLiteral("/gbk.txt"), folder + QStringLiteral("/符号链接.txt"));
        ::link(QFile::encodeName(folder + QStringLiteral("/gbk.txt")).constData(),
               QFile::encodeName(folder + QStringLiteral("/链接.txt")).constData());
        start();
    }

    int run()
    {
        for (int step = 0; step < options_.steps; ++step) {
            // Dice of the step's own: which step comes next follows from the seed alone, however
            // the steps before went.
            dice_ = Dice(options_.seed * 0x9E3779B97F4A7C15ull + quint64(step));
            const QString what = act(step);
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            watchdog_.end();
            if (!window_->isVisible())
                start(); // 退出 was not cancelled: the program starts again
            const QString broken = roundTripFault_.isEmpty() ? brokenInvariant(*window_) : roundTripFault_;
            if (!broken.isEmpty()) {
                std::fprintf(stderr, "monkey: seed %llu, step %d (%s): %s\n", options_.seed, step, qUtf8Printable(what),
                             qUtf8Printable(broken));
                return 1;
            }
        }
        std::printf("monkey: seed %llu, %d steps (%d commands), %d prompts answered, %d starts; "
                    "every invariant held\n",
                    options_.seed, options_.steps, commandsRun_, answers_.prompts, starts_);
        std::vector<std::pair<qint64, QString>> slowest;
        for (const auto& [name, ms] : slowestByCommand_)
            slowest.emplace_back(ms, name);
        std::sort(slowest.rbegin(), slowest.rend());
        std::printf("slowest commands:");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, slowest.size()); ++i)
            std::printf(" %s %lld ms", qUtf8Printable(slowest[i].second), slowest[i].first);
        std::printf("\n");
        return 0;
    }

private:
    void start()
    {
        window_.reset();
        window_ = std::make_unique<MainWindow>();
        window_->Show();
        ++starts_;
    }

    // One step by chance; returns what it was.
    QString act(int step)
    {
        const int roll = dice_.between(0, 99);
        if (roll < 60) {
            const ToolId tool = dice_.pick(commands_);
            const QString command = toolName(tool);
            watchdog_.begin(QStringLiteral("step %1: command %2").arg(step).arg(command));
            QElapsedTimer timer;
            timer.start();
            window_->bar().click(tool);
            qint64& slowest = slowestByCommand_[command];
            slowest = std::max(slowest, timer.elapsed());
            ++commandsRun_;
            return command;
        }
        RichTextBox& box = window_->editor();
        // The other steps, each up to its number of the roll.
        const std::pair<int, std::pair<const char*, std::function<void()>>> others[] = {
            {69,
             {"select",
              [&] {
                  const int length = box.TextLength();
                  box.setSelStart(dice_.between(0, length));
                  box.setSelLength(dice_.between(0, std::max(0, length - box.SelStart())));
              }}},
            {75, {"type", [&] { type(box); }}},
            {79,
             {"new document", [&] { box.setText(randomText(dice_, randomDocumentLength(dice_, options_.longest))); }}},
            {82, {"picture", [&] { picture(box); }}},
            {85, {"clipboard", [&] { QApplication::clipboard()->setMimeData(randomClipboard(dice_, folder_)); }}},
            {88, {"drop files", [&] { drop(box); }}},
            {90, {"RTF save and reopen", [&] { roundTripFault_ = brokenRtfRoundTrip(box, roundTripFolder_.path()); }}},
            {96, {"tool window", [&] { useToolWindow(); }}},
            {100, {"file list", [&] { useFileList(); }}},
        };
        const auto& [name, run] = std::find_if(std::begin(others), std::end(others), [roll](const auto& o) {
                                      return roll < o.first;
                                  })->second;
        const QString what = QString::fromUtf8(name);
        watchdog_.begin(QStringLiteral("step %1: %2").arg(step).arg(what));
        run();
        return what;
    }

    void type(RichTextBox& box)
    {
        static const QList<int> keys
            = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Left,     Qt::Key_Right, Qt::Key_Up,
               Qt::Key_Down,      Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageDown, Qt::Key_Tab};
        box.setFocus();
        for (int n = dice_.between(1, 8); n > 0; --n) {
            if (dice_.chance(0.5)) {
                const Qt::KeyboardModifiers modifiers = dice_.chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier;
                QTest::keyClick(&box, Qt::Key(dice_.pick(keys)), modifiers);
                continue;
            }
            // Characters as an input method delivers them: text without a key.
            for (const QChar c : randomText(dice_, dice_.between(1, 12), false)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(&box, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(&box, &release);
            }
        }
    }

    // A picture at the caret, now and then text put in right after it by a road of the user's,
    // and the document saved as RTF and opened again.
    void picture(RichTextBox& box)
    {
        box.insertPicture(randomPicture(dice_));
        switch (dice_.between(0, 3)) {
        case 0: window_->bar().click(ToolId::Paste); break;
        case 1: type(box); break;
        case 2:
            QApplication::clipboard()->setMimeData(randomClipboard(dice_, folder_));
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        default: break;
        }
        roundTripFault_ = brokenRtfRoundTrip(box, roundTripFolder_.path());
    }

    void drop(RichTextBox& box)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (int n = dice_.between(1, 3); n > 0; --n)
            urls << QUrl::fromLocalFile(folder_ + u'/' + dice_.pick(QDir(folder_).entryList(QDir::Files)));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &dropped);
    }

    void useToolWindow()
    {
        const QList<QWidget*> windows = toolWindows(*window_);
        if (windows.isEmpty())
            return;
        QWidget* window = dice_.pick(windows);
        const int choice = dice_.between(0, 9);
        if (choice == 0) {
            window->close();
            return;
        }
        if (choice < 4) {
            const QList<QLineEdit*> boxes = usable<QLineEdit>(window);
            if (!boxes.isEmpty()) {
                QLineEdit* edit = dice_.pick(boxes);
                edit->setText(randomText(dice_, dice_.between(0, 30)));
                emit edit->textEdited(edit->text());
                emit edit->returnPressed();
            }
            return;
        }
        // Any button but one that prints: the printers here are real.
        QList<QWidget*> buttons;
        for (QAbstractButton* b : usable<QAbstractButton>(window))
            if (!b->text().remove(u' ').contains(QStringLiteral("打印")))
                buttons << b;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->inherits("CalculatorButton") && w->isVisible())
                buttons << w;
        if (!buttons.isEmpty())
            QTest::mouseClick(dice_.pick(buttons), Qt::LeftButton);
    }

    void useFileList()
    {
        FileListPanel& panel = window_->fileListPanel();
        switch (dice_.between(0, 3)) {
        case 0: window_->runCommand(ToolId::BatchImport); break;
        case 1: {
            QListWidget& list = panel.list(panel.sorted());
            if (list.count() > 0)
                list.setCurrentRow(dice_.between(0, list.count() - 1));
            window_->openListFile();
            break;
        }
        case 2: panel.insertBox().setChecked(!panel.insertBox().isChecked()); break;
        default: panel.sortBox().click(); break;
        }
    }

    Options options_;
    Dice dice_;
    QString folder_;
    RandomAnswers answers_;
    Watchdog watchdog_;
    QList<ToolId> commands_;
    std::unique_ptr<MainWindow> window_;
    std::map<QString, qint64> slowestByCommand_;
    // Where the document is saved as RTF, apart from the files the dialogs offer; and what the
    // last save and reopen found.
    QTemporaryDir roundTripFolder_;
    QString roundTripFault_;
    int commandsRun_ = 0;
    int starts_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir cache, settings, work;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    setUpChineseDesktop();
    registerSymbolFonts();
    const Options options = readOptions(QCoreApplication::arguments());
    if (options.memoryLimitMb > 0) {
        const rlimit limit{rlim_t(options.memoryLimitMb) << 20, rlim_t(options.memoryLimitMb) << 20};
        setrlimit(RLIMIT_AS, &limit);
    }
    std::set_terminate([] {
        std::fprintf(stderr, "monkey: ended by an uncaught exception in %s\n", currentStep.c_str());
        std::fflush(stderr);
        std::abort();
    });
    overrideProgramFolder(settings.path());
    QDir::setCurrent(work.path());
    Silence silence;
    setSoundOutput(&silence);
    SilentSpeech speech;
    setSpeechOutput(&speech);
    const OpenedUrls urls;
    int result = 0;
    {
        Monkey monkey(options, work.path());
        result = monkey.run();
    }
    stopSpeaking();
    setSpeechOutput(nullptr);
    setSoundOutput(nullptr);
    return result;
}
