#pragma once

// The speech voice's rate, -10 to 10, as the speech-settings window last set it; 5 from the main
// window's load.
struct SpeechRate {
    float value = 5;

    // The rate a reading hands the voice: the value to the nearest whole number, a half to the
    // even one.
    int voiceRate() const;
};
