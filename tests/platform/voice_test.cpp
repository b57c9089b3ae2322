#include "conversion/apperror.h"
#include "platform/speechprocess.h"
#include "platform/voice.h"
#include "support/files.h"
#include "support/recordingspeech.h"
#include "support/scriptedprompts.h"

#include <QAudioDevice>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <future>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QString EnglishText
    = QStringLiteral("The quick brown fox jumps over the lazy dog. Reading aloud should never freeze the window.");
const QString ChineseText = QStringLiteral("你好，世界。今天天气很好，我们一起去公园散步吧。");

struct VoiceCase {
    const char* name;
    QString voice;
    QString text;
};

class VoiceSynthesis : public testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceSynthesis, speaksAudibleSamples)
{
    const SpeechSamples speech = synthesizeSpeech(GetParam().text, GetParam().voice, 0);
    ASSERT_GT(speech.sampleRate, 0);
    EXPECT_GT(speech.pcm.size() / 2, speech.sampleRate) << "under a second of speech";
    EXPECT_GT(RecordingSpeech::peak(speech.pcm), 3000) << "silent";
}

INSTANTIATE_TEST_SUITE_P(Voices, VoiceSynthesis,
                         testing::Values(VoiceCase{"Mandarin", MandarinVoice, ChineseText},
                                         VoiceCase{"English", EnglishVoice, EnglishText}),
                         [](const auto& info) { return info.param.name; });

TEST(Voice, fasterRateGivesShorterSpeech)
{
    EXPECT_EQ(speechWordsPerMinute(0), 175);
    EXPECT_EQ(speechWordsPerMinute(SlowestSpeechRate), 80);
    EXPECT_EQ(speechWordsPerMinute(FastestSpeechRate), 450);
    EXPECT_EQ(speechWordsPerMinute(15), 450);

    qsizetype previous = std::numeric_limits<qsizetype>::max();
    for (int rate : {-10, -5, 0, 5, 10}) {
        const qsizetype length = synthesizeSpeech(EnglishText, EnglishVoice, rate).pcm.size();
        EXPECT_LT(length, previous) << "rate " << rate;
        previous = length;
    }
}

TEST(Voice, missingVoiceFailsAndReadsNothing)
{
    RecordingSpeech output;
    ASSERT_EQ(errorOf([] { speak(EnglishText, QStringLiteral("no-such-voice"), 0); }), Failure::ObjectNotAvailable);
    EXPECT_EQ(output.begins, 0);
    EXPECT_THROW(synthesizeSpeech(EnglishText, QStringLiteral("no-such-voice"), 0), AppError);
}

TEST(VoiceDeathTest, missingSpeechDataFailsWithoutEndingTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a fresh process, so the speech data is looked for anew: an empty data folder.
    EXPECT_EXIT(
        {
            QTemporaryDir home;
            QDir(home.path()).mkdir(QStringLiteral("espeak-ng-data"));
            qputenv("ESPEAK_DATA_PATH", QFile::encodeName(home.path()));
            try {
                speak(EnglishText, EnglishVoice, 0);
            } catch (const AppError& error) {
                std::exit(error.failure() == Failure::ObjectNotAvailable ? 0 : 1);
            }
            std::exit(2);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Voice, readingGoesOnAfterSpeakReturnsAndDeliversTheWholeSpeech)
{
    const SpeechSamples expected = synthesizeSpeech(ChineseText, MandarinVoice, 3);
    RecordingSpeech output;
    speak(ChineseText, MandarinVoice, 3);
    ASSERT_TRUE(output.waitFor([&] { return output.ended; }));
    EXPECT_EQ(output.sampleRate, expected.sampleRate);
    // espeak-ng carries a little state from one synthesis to the next, so lengths differ slightly.
    EXPECT_NEAR(double(output.recorded.size()), double(expected.pcm.size()), expected.pcm.size() * 0.02);
    EXPECT_GT(RecordingSpeech::peak(output.recorded), 3000);
}

TEST(Voice, stopCutsTheReadingOff)
{
    ScriptedPrompts prompts;
    QString longText;
    for (int i = 0; i < 50; ++i)
        longText += EnglishText + QLatin1Char(' ');
    RecordingSpeech output(true);
    speak(longText, EnglishVoice, 0);
    ASSERT_TRUE(output.waitFor([&] { return output.writes == 1; }));

    const auto before = std::chrono::steady_clock::now();
    stopSpeaking();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_EQ(output.stops, 1);
    EXPECT_EQ(output.writes, 1) << "samples written after the stop";
    EXPECT_LT(output.recorded.size() / 2, output.sampleRate) << "more than a second was read";

    // A new reading cuts off the one in progress in the same way.
    speak(longText, EnglishVoice, 0);
    ASSERT_TRUE(output.waitFor([&] { return output.writes == 2; }));
    speak(EnglishText, EnglishVoice, 0);
    EXPECT_EQ(output.stops, 2);
    EXPECT_EQ(output.begins, 3);
    // A reading cut off is no fault of the speech program.
    stopSpeaking();
    QTest::qWait(100);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST(Voice, silentWithoutAnAudioDevice)
{
    if (!QMediaDevices::defaultAudioOutput().isNull())
        GTEST_SKIP() << "this machine has an audio output";
    speak(EnglishText, EnglishVoice, 0);
    stopSpeaking();
}

TEST(Voice, aNulInTheTextIsReadPast)
{
    QString withNul = EnglishText;
    withNul.insert(withNul.indexOf(u' '), QChar(0));
    const qsizetype whole = synthesizeSpeech(EnglishText, EnglishVoice, 0).pcm.size();
    EXPECT_GT(double(synthesizeSpeech(withNul, EnglishVoice, 0).pcm.size()), whole * 0.9);
}

// The speech data of espeak-ng, for a copy without one of its files.
QString speechDataFolder()
{
    for (const QString& root : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/share")}) {
        QDirIterator found(root, {QStringLiteral("espeak-ng-data")}, QDir::Dirs, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString folder = found.next();
            if (QFileInfo::exists(folder + QStringLiteral("/phontab")))
                return folder;
        }
    }
    return {};
}

TEST(Voice, aVoiceWithoutItsDictionaryIsNoVoice)
{
    const QString data = speechDataFolder();
    ASSERT_FALSE(data.isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("espeak-ng-data")));
    for (const QString& name : QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name != QStringLiteral("cmn_dict")) {
            ASSERT_TRUE(QFile::link(data + u'/' + name, home.filePath(QStringLiteral("espeak-ng-data/") + name)));
        }
    const QByteArray previous = qgetenv("ESPEAK_DATA_PATH");
    qputenv("ESPEAK_DATA_PATH", QFile::encodeName(home.path()));
    RecordingSpeech output;
    EXPECT_THROW(requireVoice(MandarinVoice), AppError);
    EXPECT_THROW(speak(ChineseText, MandarinVoice, 0), AppError);
    EXPECT_NO_THROW(requireVoice(EnglishVoice));
    qputenv("ESPEAK_DATA_PATH", previous);
    EXPECT_EQ(output.begins, 0);
}

// Stops every speech program this process starts, as soon as it shows, as a program that hangs
// before it is ready would stand.
class SpeechProgramStopper {
public:
    SpeechProgramStopper()
    {
        watcher_ = std::thread([this] {
            while (!done_) {
                for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                    if (!stat.open(QIODevice::ReadOnly))
                        continue;
                    const QByteArray line = stat.readAll();
                    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
                    if (line.contains("(mozhou-speech)") && fields.value(1).toLongLong() == ::getpid()
                        && fields.value(0) != "T") {
                        ::kill(pid.toInt(), SIGSTOP);
                        ++stopped;
                    }
                }
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~SpeechProgramStopper()
    {
        done_ = true;
        watcher_.join();
    }
    std::atomic<int> stopped{0};

private:
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

TEST(Voice, aSpeechProgramThatNeverBecomesReadyIsWaitedForBoundedWhileTheWindowGoesOn)
{
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    const SpeechProgramStopper stopper;
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(errorOf([] { requireVoice(EnglishVoice); }), Failure::ObjectNotAvailable);
    EXPECT_GE(stopper.stopped, 1);
    EXPECT_LT(waited.elapsed(), 15'000);
    EXPECT_GT(ticks, int(waited.elapsed() / 50 / 2)) << "the window stood still while it waited";
}

// Whether a process is there and not yet ended (a zombie has ended).
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// A speech program in place of ours that says it is ready, then starts a child that sleeps and
// holds its output, as a helper of a speech engine might, and then goes on as `then` says. The
// child stays in the program's process group, or leaves it.
class SpeechProgramWithAChild {
public:
    enum class Child { StaysInGroup, LeavesGroup };

    SpeechProgramWithAChild(Child child, const char* then)
    {
        const QString script = dir_.filePath(QStringLiteral("speech"));
        const QString starter = child == Child::LeavesGroup ? QStringLiteral("setsid ") : QString();
        writeAll(script,
                 QStringLiteral("#!/bin/sh\n"
                                "printf '\\042\\126\\000\\000'\n" // ready: 22050 samples a second
                                "%1sleep 300 &\n"
                                "echo $! > %2\n"
                                "%3\n")
                     .arg(starter, dir_.filePath(QStringLiteral("child")), QString::fromUtf8(then))
                     .toUtf8());
        EXPECT_EQ(::chmod(QFile::encodeName(script).constData(), 0755), 0);
        setSpeechProgram(script);
    }
    ~SpeechProgramWithAChild()
    {
        setSpeechProgram({});
        if (child_ > 0)
            ::kill(child_, SIGKILL);
    }
    // The child, once the program has started it.
    pid_t child()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !readAll(dir_.filePath(QStringLiteral("child"))).trimmed().isEmpty(); }, 20'000));
        child_ = pid_t(readAll(dir_.filePath(QStringLiteral("child"))).trimmed().toInt());
        return child_;
    }

private:
    QTemporaryDir dir_;
    pid_t child_ = -1;
};

// A child the speech program leaves holding its output never holds a reading: 停止朗读 returns at
// once and ends the program's whole process group, and a reading whose program has ended ends
// with what the program said, whatever its child does.
TEST(Voice, AChildOfTheSpeechProgramHoldingItsOutputHoldsNoReading)
{
    using Child = SpeechProgramWithAChild::Child;
    for (const Child childGoes : {Child::StaysInGroup, Child::LeavesGroup}) {
        const bool staysInGroup = childGoes == Child::StaysInGroup;
        SCOPED_TRACE(staysInGroup ? "the child stays in the group" : "the child leaves the group");
        ScriptedPrompts prompts;
        {
            // The program's child goes first: without it, a reading that still waited would end.
            RecordingSpeech output;
            SpeechProgramWithAChild program(childGoes, "exec sleep 300");
            speak(EnglishText, EnglishVoice, 0);
            const pid_t child = program.child();
            ASSERT_TRUE(running(child));
            // Stopped from a thread of its own, so that a stop that never returns fails the test.
            std::future<void> stopped = std::async(std::launch::async, [] { stopSpeaking(); });
            if (stopped.wait_for(20s) != std::future_status::ready) {
                ADD_FAILURE() << "停止朗读 did not return";
                ::kill(child, SIGKILL);
            }
            stopped.wait();
            EXPECT_EQ(output.stops, 1);
            if (staysInGroup) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !running(child); }, 20'000));
            }
        }
        {
            RecordingSpeech output;
            SpeechProgramWithAChild program(childGoes, "printf 'abcd'; exit 0");
            speak(EnglishText, EnglishVoice, 0);
            const pid_t child = program.child();
            EXPECT_TRUE(output.waitForEnd()) << "the reading did not end with its program";
            EXPECT_EQ(output.recorded, "abcd");
            if (staysInGroup) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !running(child); }, 20'000));
            }
        }
        QTest::qWait(100);
        EXPECT_TRUE(prompts.messages.isEmpty()) << "a reading said to have broken off";
    }
}

} // namespace
