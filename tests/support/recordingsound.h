#pragma once
// Counts the completion sounds a test's commands start, instead of playing them.

#include "platform/sound.h"

class RecordingSound : public SoundOutput {
public:
    RecordingSound() { setSoundOutput(this); }
    ~RecordingSound() override { setSoundOutput(nullptr); }
    void stop() override { ++stops; }
    void play(const QByteArray& wav) override
    {
        ++plays;
        lastWav = wav;
    }

    int plays = 0;
    int stops = 0;
    QByteArray lastWav;
};
