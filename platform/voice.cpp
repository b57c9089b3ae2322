#include "voice.h"

#include "conversion/apperror.h"
#include "platform/aside.h"
#include "platform/prompt.h"
#include "platform/speechprocess.h"
#include "platform/speechspeakers.h"

#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <type_traits>

namespace {

const QString ReadingBrokenOff = QStringLiteral("语音程序出错，朗读已中断。");

// Said on the window's thread, once for each reading whose speech program ended before its end.
void reportReadingBrokenOff()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { MsgBox(ReadingBrokenOff, MsgBoxStyle::Exclamation, QStringLiteral("提示")); },
            Qt::QueuedConnection);
}

SpeechOutput* installedOutput = nullptr;

// The reading in progress: its thread passes what the speech program says to the output while
// the window goes on.
struct Reading {
    std::thread thread;
    std::atomic<bool> cancelled{false};
    SpeechOutput* output = nullptr;
    std::unique_ptr<SpeechProcess> process;

    ~Reading() { stop(); }

    void stop()
    {
        if (!thread.joinable())
            return;
        cancelled = true;
        process->kill();
        output->stop();
        thread.join();
        process.reset();
    }
};

Reading reading;

void passOn(SpeechProcess& process, SpeechOutput& output, const QByteArray& text)
{
    process.sendText(text);
    bool cut = false;
    for (QByteArray pcm; !cut && !(pcm = process.readSamples()).isEmpty();)
        cut = reading.cancelled || !output.write(pcm);
    if (cut)
        process.kill();
    if (process.finish() != SpeechProcess::Ending::Spoken && !cut && !reading.cancelled)
        reportReadingBrokenOff();
    output.end();
}

} // namespace

int speechWordsPerMinute(int rate)
{
    const int steps = std::clamp(rate, SlowestSpeechRate, FastestSpeechRate);
    const double end = steps < 0 ? espeakRATE_MINIMUM : espeakRATE_MAXIMUM;
    const double fraction = std::abs(steps) / double(FastestSpeechRate);
    return static_cast<int>(std::lround(espeakRATE_NORMAL * std::pow(end / espeakRATE_NORMAL, fraction)));
}

SpeechSamples synthesizeSpeech(const QString& text, const QString& voice, int rate)
{
    SpeechProcess process(voice, speechWordsPerMinute(rate));
    SpeechSamples result;
    result.sampleRate = process.sampleRate();
    process.sendText(text.toUtf8());
    for (QByteArray pcm; !(pcm = process.readSamples()).isEmpty();)
        result.pcm += pcm;
    if (process.finish() != SpeechProcess::Ending::Spoken)
        throw AppError(Failure::ObjectNotAvailable, QStringLiteral("语音合成失败"));
    return result;
}

namespace {

// How long the speech program may take to end once it has its text, for the voice check.
constexpr int CheckEndTimeoutMs = 5'000;

} // namespace

void requireVoice(const QString& voice)
{
    runAside([&voice] {
        SpeechProcess process(voice, speechWordsPerMinute(0));
        process.sendText({});
        process.finishWithin(CheckEndTimeoutMs);
    });
}

void setSpeechOutput(SpeechOutput* output) { installedOutput = output; }

void speak(const QString& text, const QString& voice, int rate)
{
    stopSpeaking();
    // Started here, on the caller's thread, so a missing voice is reported to the caller.
    auto process = runAside([&] { return std::make_unique<SpeechProcess>(voice, speechWordsPerMinute(rate)); });
    SpeechOutput& output = installedOutput ? *installedOutput : speechSpeakers();
    output.begin(process->sampleRate());
    reading.output = &output;
    reading.cancelled = false;
    reading.process = std::move(process);
    // Where no thread can start, the reading is passed on here, to its end.
    reading.thread
        = threadAside([&process = *reading.process, &output, utf8 = text.toUtf8()] { passOn(process, output, utf8); });
}

void stopSpeaking() { reading.stop(); }

bool speechHasSoundOutput() { return (installedOutput ? *installedOutput : speechSpeakers()).hasSoundOutput(); }
