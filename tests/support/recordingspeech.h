#pragma once
// Records what readings write instead of playing them. With holdAfterFirstWrite it behaves like a
// device whose buffer is full: a reading's second write waits until the reading is stopped.

#include "platform/voice.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

class RecordingSpeech : public SpeechOutput {
public:
    explicit RecordingSpeech(bool holdAfterFirstWrite = false) : hold_(holdAfterFirstWrite) { setSpeechOutput(this); }
    ~RecordingSpeech() override
    {
        stopSpeaking();
        setSpeechOutput(nullptr);
    }

    void begin(int rate) override
    {
        std::lock_guard lock(mutex_);
        sampleRate = rate;
        ++begins;
        ended = false;
        stopped_ = false;
        readingWrites_ = 0;
        recorded.clear();
    }
    bool write(const QByteArray& pcm) override
    {
        std::unique_lock lock(mutex_);
        if (hold_ && readingWrites_ > 0)
            changed_.wait(lock, [&] { return stopped_; });
        if (stopped_)
            return false;
        ++writes;
        ++readingWrites_;
        recorded += pcm;
        changed_.notify_all();
        return true;
    }
    void end() override
    {
        std::lock_guard lock(mutex_);
        ended = true;
        changed_.notify_all();
    }
    void stop() override
    {
        std::lock_guard lock(mutex_);
        ++stops;
        stopped_ = true;
        changed_.notify_all();
    }
    bool hasSoundOutput() const override { return soundOutput; }

    template <class Condition>
    bool waitFor(Condition condition)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), condition);
    }
    bool waitForEnd()
    {
        return waitFor([&] { return ended; });
    }
    // The loudest sample of the reading's 16-bit samples.
    static int peak(const QByteArray& pcm)
    {
        const auto* samples = reinterpret_cast<const short*>(pcm.constData());
        int highest = 0;
        for (qsizetype i = 0; i < pcm.size() / 2; ++i)
            highest = std::max(highest, std::abs(int(samples[i])));
        return highest;
    }
    bool audible()
    {
        std::lock_guard lock(mutex_);
        return peak(recorded) > 3000;
    }

    int sampleRate = 0;
    int begins = 0;
    int writes = 0;
    int stops = 0;
    bool ended = false;
    bool soundOutput = true;
    QByteArray recorded;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool hold_;
    bool stopped_ = false;
    int readingWrites_ = 0;
};
