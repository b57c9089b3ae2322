#pragma once
// What the speech program and the voice layer say to each other. The program is started with the
// voice's name and the words per minute as its arguments; it reads the text, UTF-8, on its
// standard input until that ends, and writes on its standard output first the sample rate
// (SampleRateBytes, native order), then the speech as 16-bit signed mono samples in native order.

#include <cstdint>

namespace SpeechProtocol {

// The program's name, found beside the program that starts it.
inline constexpr char ProgramName[] = "mozhou-speech";

using SampleRate = std::int32_t;
inline constexpr int SampleRateBytes = sizeof(SampleRate);

// How the program ends when it could not speak; it has written nothing then.
enum ExitCode : int {
    Spoken = 0,
    BadArguments = 2,
    NoSpeechData = 3,
    NoSuchVoice = 4,
    SynthesisFailed = 5,
    // The voice is there but the dictionary it reads words with is not: it would read silence.
    NoDictionary = 6,
};

} // namespace SpeechProtocol
