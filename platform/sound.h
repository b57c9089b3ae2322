#pragma once
// The sound layer: plays a WAV file image from memory without waiting, as the completion sound
// needs; silent where the machine has no audio output. Tests install an output that records.

#include <QByteArray>

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Cuts off a sound that is still playing.
    virtual void stop() = 0;
    // Starts a complete WAV image (RIFF, PCM) playing and returns at once.
    virtual void play(const QByteArray& wav) = 0;
};

// nullptr puts the real output back.
void setSoundOutput(SoundOutput* output);
SoundOutput& soundOutput();
