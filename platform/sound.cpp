#include "sound.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtEndian>
#include <memory>

namespace {

struct WavImage {
    QAudioFormat format;
    QByteArray samples;
};

// Reads the format and sample chunks of a PCM WAV image; an empty result for anything else.
WavImage parseWav(const QByteArray& wav)
{
    WavImage image;
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return image;
    const auto* p = reinterpret_cast<const uchar*>(wav.constData());
    qsizetype pos = 12;
    int bits = 0;
    while (pos + 8 <= wav.size()) {
        const QByteArray id = wav.mid(pos, 4);
        const qsizetype size = qFromLittleEndian<quint32>(p + pos + 4);
        const qsizetype body = pos + 8;
        if (size > wav.size() - body)
            break;
        if (id == "fmt " && size >= 16 && qFromLittleEndian<quint16>(p + body) == 1) {
            image.format.setChannelCount(qFromLittleEndian<quint16>(p + body + 2));
            image.format.setSampleRate(static_cast<int>(qFromLittleEndian<quint32>(p + body + 4)));
            bits = qFromLittleEndian<quint16>(p + body + 14);
            image.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        } else if (id == "data") {
            image.samples = wav.mid(body, size);
        }
        pos = body + size + (size & 1);
    }
    if (bits != 8 && bits != 16)
        return {};
    return image;
}

class SpeakerOutput : public SoundOutput {
public:
    void stop() override
    {
        if (sink_)
            sink_->stop();
    }

    void play(const QByteArray& wav) override
    {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        WavImage image = parseWav(wav);
        if (image.samples.isEmpty() || !device.isFormatSupported(image.format))
            return;
        sink_ = std::make_unique<QAudioSink>(device, image.format);
        buffer_ = std::make_unique<QBuffer>();
        buffer_->setData(image.samples);
        buffer_->open(QIODevice::ReadOnly);
        sink_->start(buffer_.get());
    }

private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
};

SoundOutput* installed = nullptr;

} // namespace

void setSoundOutput(SoundOutput* output) { installed = output; }

SoundOutput& soundOutput()
{
    static SpeakerOutput speaker;
    return installed ? *installed : speaker;
}
