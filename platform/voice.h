#pragma once
// The voice layer: reads text aloud with espeak-ng without holding up the window. espeak-ng runs
// in a speech program of its own, one process for each reading, so that a fault of the library
// ends only that reading, which is then said to the user once. There is one reading at a time; a
// new reading or stopSpeaking() cuts off the one in progress. Tests install an output that
// records the samples instead of playing them.

#include <QByteArray>
#include <QString>

// espeak-ng's names of the two voices the program reads with.
inline const QString MandarinVoice = QStringLiteral("cmn");
inline const QString EnglishVoice = QStringLiteral("en");

// The rate scale, slowest to fastest; 0 is the voice's normal pace.
inline constexpr int SlowestSpeechRate = -10;
inline constexpr int FastestSpeechRate = 10;

// Words per minute for a rate on the scale above (clamped to it): espeak-ng's normal 175 at 0,
// growing by equal factors to its slowest 80 at -10 and its fastest 450 at 10.
int speechWordsPerMinute(int rate);

// 16-bit signed mono samples in native byte order.
struct SpeechSamples {
    int sampleRate = 0;
    QByteArray pcm;
};

// Speaks the whole text into samples and returns them. Throws AppError(ObjectNotAvailable) when
// the speech data or the voice is not installed.
SpeechSamples synthesizeSpeech(const QString& text, const QString& voice, int rate);

// Where a reading's samples go: the speakers, or a test's recorder.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // A reading begins; 16-bit mono samples at sampleRate follow. Runs on the caller's thread.
    virtual void begin(int sampleRate) = 0;
    // The reading's next samples, on the reading's own thread; may wait for room. Returning
    // false ends the reading.
    virtual bool write(const QByteArray& pcm) = 0;
    // The reading's last samples have been written; on the reading's thread.
    virtual void end() = 0;
    // Silences the reading at once and releases a write that is waiting; on the caller's thread.
    virtual void stop() = 0;
    // Whether what is written is heard: false where the machine has no sound output.
    virtual bool hasSoundOutput() const { return true; }
};

// nullptr puts the speakers back. Only between readings.
void setSpeechOutput(SpeechOutput* output);

// Throws AppError(ObjectNotAvailable) when the speech data or the voice is not installed.
void requireVoice(const QString& voice);

// Starts reading the text aloud and returns at once, after cutting off a reading in progress.
// Throws AppError(ObjectNotAvailable) when the speech data or the voice is not installed; nothing
// is read then. Where the machine has no audio output the reading is silent: see below.
void speak(const QString& text, const QString& voice, int rate);

// Cuts off the reading in progress, if any; when it returns no more samples are written.
void stopSpeaking();

// False where the machine has no sound output for readings to be heard on.
bool speechHasSoundOutput();
