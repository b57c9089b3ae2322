#include "speechspeakers.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Samples on their way to the audio device: the reading's thread fills it, the device drains it.
// It holds about a second of speech, so a long document is synthesised as it is heard rather than
// all at once.
class SpeechStream : public QIODevice {
public:
    explicit SpeechStream(int sampleRate) : capacity_(qsizetype(sampleRate) * 2) {}

    bool isSequential() const override { return true; }

    // Waits while the stream is full; false once it has been cut.
    bool push(const QByteArray& pcm)
    {
        std::unique_lock lock(mutex_);
        roomFreed_.wait(lock, [&] { return cut_ || queued_.size() < capacity_; });
        if (cut_)
            return false;
        queued_ += pcm;
        return true;
    }

    void finish()
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }

    void cut()
    {
        std::lock_guard lock(mutex_);
        cut_ = true;
        queued_.clear();
        roomFreed_.notify_all();
    }

    bool drained() const
    {
        std::lock_guard lock(mutex_);
        return cut_ || (finished_ && queued_.isEmpty());
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::lock_guard lock(mutex_);
        const qint64 wanted = maxSize & ~qint64(1); // whole 16-bit samples only
        if (cut_ || wanted <= 0)
            return 0;
        if (queued_.isEmpty()) {
            if (finished_)
                return 0;
            // Synthesis is behind the device for a moment: silence keeps the device from
            // stopping in the middle of the reading.
            std::memset(data, 0, size_t(wanted));
            return wanted;
        }
        const qint64 count = std::min<qint64>(wanted, queued_.size());
        std::memcpy(data, queued_.constData(), size_t(count));
        queued_.remove(0, count);
        roomFreed_.notify_all();
        return count;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const qsizetype capacity_;
    mutable std::mutex mutex_;
    std::condition_variable roomFreed_;
    QByteArray queued_;
    bool finished_ = false;
    bool cut_ = false;
};

class SpeechSpeakers : public SpeechOutput {
public:
    void begin(int sampleRate) override
    {
        delete sink_;
        stream_.reset();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return;
        stream_ = std::make_shared<SpeechStream>(sampleRate);
        stream_->open(QIODevice::ReadOnly);
        // Owned by the application, so the device is let go before Qt's audio backend is.
        sink_ = new QAudioSink(device, format, QCoreApplication::instance());
        QObject::connect(sink_, &QAudioSink::stateChanged, sink_,
                         [sink = sink_.data(), stream = stream_](QAudio::State state) {
                             if (state == QAudio::IdleState && stream->drained())
                                 sink->stop();
                         });
        sink_->start(stream_.get());
    }

    bool write(const QByteArray& pcm) override { return stream_ && stream_->push(pcm); }

    bool hasSoundOutput() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    void end() override
    {
        if (stream_)
            stream_->finish();
    }

    void stop() override
    {
        if (stream_)
            stream_->cut();
        if (sink_) {
            sink_->reset();
            sink_->stop();
        }
    }

private:
    QPointer<QAudioSink> sink_;
    // Shared with the sink's idle handler; the reading's thread may still be writing to it when
    // the application ends.
    std::shared_ptr<SpeechStream> stream_;
};

} // namespace

SpeechOutput& speechSpeakers()
{
    // Never destroyed: a reading's thread may use it until the very end of the program.
    static auto* speakers = new SpeechSpeakers;
    return *speakers;
}
