#include "voice.h"

#include "conversion/apperror.h"
#include "platform/speechspeakers.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using SampleSink = std::function<bool(const short* samples, int count)>;

// espeak-ng keeps one state for the whole process: every call into it holds this lock.
std::mutex engineLock;
// Where the synthesis in progress delivers its samples; guarded by engineLock.
const SampleSink* synthesisSink = nullptr;

int deliverSamples(short* samples, int count, espeak_EVENT*)
{
    const bool goOn = (*synthesisSink)(samples, samples ? count : 0);
    return goOn ? 0 : 1;
}

// Loads the speech data on first use and returns its sample rate. A failed load is tried again
// next time, so data installed while the program runs is found. Caller holds engineLock.
int engineSampleRate()
{
    static int sampleRate = 0;
    if (sampleRate <= 0) {
        sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr,
                                       espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0)
            throw AppError(ErrorNumber::ObjectNotAvailable, QStringLiteral("语音数据没有安装"));
        espeak_SetSynthCallback(deliverSamples);
    }
    return sampleRate;
}

// Caller holds engineLock.
void selectVoice(const QString& voice, int rate)
{
    // espeak-ng keeps the previous voice when the name is unknown, so the answer must be checked.
    if (espeak_SetVoiceByName(voice.toUtf8().constData()) != EE_OK)
        throw AppError(ErrorNumber::ObjectNotAvailable, QStringLiteral("没有语音 ") + voice);
    espeak_SetParameter(espeakRATE, speechWordsPerMinute(rate), 0);
}

// Caller holds engineLock. The sink returns false to cut the synthesis off.
void synthesize(const QString& text, const QString& voice, int rate, const SampleSink& sink)
{
    engineSampleRate();
    selectVoice(voice, rate);
    const QByteArray utf8 = text.toUtf8();
    synthesisSink = &sink;
    const espeak_ERROR result = espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER,
                                             0, espeakCHARS_UTF8, nullptr, nullptr);
    synthesisSink = nullptr;
    if (result != EE_OK)
        throw AppError(ErrorNumber::ObjectNotAvailable, QStringLiteral("语音合成失败"));
}

QByteArray toBytes(const short* samples, int count)
{
    return QByteArray(reinterpret_cast<const char*>(samples),
                      static_cast<qsizetype>(count) * qsizetype(sizeof(short)));
}

SpeechOutput* installedOutput = nullptr;

// The reading in progress: its thread synthesises into the output while the window goes on.
struct Reading {
    std::thread thread;
    std::atomic<bool> cancelled{false};
    SpeechOutput* output = nullptr;

    ~Reading() { stop(); }

    void stop()
    {
        if (!thread.joinable())
            return;
        cancelled = true;
        output->stop();
        thread.join();
    }
};

Reading reading;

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
    std::lock_guard lock(engineLock);
    SpeechSamples result;
    result.sampleRate = engineSampleRate();
    synthesize(text, voice, rate, [&](const short* samples, int count) {
        result.pcm += toBytes(samples, count);
        return true;
    });
    return result;
}

void requireVoice(const QString& voice)
{
    std::lock_guard lock(engineLock);
    engineSampleRate();
    selectVoice(voice, 0);
}

void setSpeechOutput(SpeechOutput* output) { installedOutput = output; }

void speak(const QString& text, const QString& voice, int rate)
{
    stopSpeaking();
    int sampleRate = 0;
    {
        // Checked here, on the caller's thread, so a missing voice is reported to the caller.
        std::lock_guard lock(engineLock);
        sampleRate = engineSampleRate();
        selectVoice(voice, rate);
    }
    SpeechOutput& output = installedOutput ? *installedOutput : speechSpeakers();
    output.begin(sampleRate);
    reading.output = &output;
    reading.cancelled = false;
    reading.thread = std::thread([&output, text, voice, rate] {
        try {
            std::lock_guard lock(engineLock);
            synthesize(text, voice, rate, [&output](const short* samples, int count) {
                if (reading.cancelled)
                    return false;
                return count == 0 || output.write(toBytes(samples, count));
            });
        } catch (const AppError&) {
            // Nothing more to read; the caller learnt of a missing voice before the thread began.
        }
        output.end();
    });
}

void stopSpeaking() { reading.stop(); }

bool speechHasSoundOutput() { return (installedOutput ? *installedOutput : speechSpeakers()).hasSoundOutput(); }
