// The speech program: espeak-ng in a process of its own, so that a fault of the library ends the
// reading and never the program that reads aloud.
#include "platform/speechprotocol.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool writeAll(const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= std::size_t(written);
    }
    return true;
}

std::string readAll()
{
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return text;
        text.append(buffer, std::size_t(count));
    }
}

// A reader that has gone away ends the synthesis.
int deliver(short* samples, int count, espeak_EVENT*)
{
    if (!samples || count <= 0)
        return 0;
    return writeAll(samples, std::size_t(count) * sizeof(short)) ? 0 : 1;
}

// espeak-ng takes a voice whose dictionary it cannot read and then speaks nothing but silence.
// A dictionary is named for the voice's language, without its region (en-us reads en_dict).
bool hasDictionary(const char* voice)
{
    const char* data = nullptr;
    espeak_Info(&data);
    if (!data)
        return false;
    std::string language(voice);
    language = language.substr(0, language.find('-'));
    const std::string dictionary = std::string(data) + "/" + language + "_dict";
    return ::access(dictionary.c_str(), R_OK) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace SpeechProtocol;
    if (argc != 3)
        return BadArguments;
    const int wordsPerMinute = std::atoi(argv[2]);
    // A closed output is seen as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);

    const SampleRate sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0)
        return NoSpeechData;
    // espeak-ng keeps the previous voice when the name is unknown, so the answer must be checked.
    if (espeak_SetVoiceByName(argv[1]) != EE_OK)
        return NoSuchVoice;
    if (!hasDictionary(argv[1]))
        return NoDictionary;
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetSynthCallback(deliver);
    if (!writeAll(&sampleRate, SampleRateBytes))
        return Spoken;

    std::string text = readAll();
    if (text.empty())
        return Spoken;
    // espeak-ng reads a text up to its first NUL; a NUL in the text is read as the space it shows.
    std::replace(text.begin(), text.end(), '\0', ' ');
    const espeak_ERROR result
        = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    return result == EE_OK ? Spoken : SynthesisFailed;
}
