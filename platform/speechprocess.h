#pragma once
// The speech program as a child process, one for each reading: it is handed the text on its
// standard input and read for samples on its standard output, and killed when the reading is
// cut off. A fault of the speech library ends that process, never this one.

#include <QByteArray>
#include <QString>
#include <mutex>
#include <sys/types.h>

class SpeechProcess {
public:
    // Long enough for a loaded machine to start the program and load a voice.
    static constexpr int ReadyTimeoutMs = 10'000;

    // How the program ended.
    enum class Ending { Spoken, Failed };

    // Starts the program for the voice and pace and waits until it is ready to speak, at most
    // ReadyTimeoutMs. Throws AppError(ObjectNotAvailable) when the speech data, the voice or its
    // dictionary is not installed, or when the program cannot be started or is not ready in time.
    SpeechProcess(const QString& voice, int wordsPerMinute);
    // Kills the program if it still runs, and waits for its end.
    ~SpeechProcess();
    SpeechProcess(const SpeechProcess&) = delete;
    SpeechProcess& operator=(const SpeechProcess&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Hands the whole text to the program and closes its input; false when it has gone.
    bool sendText(const QByteArray& utf8);
    // The next samples, whole 16-bit ones, as soon as there are any; empty once the program's
    // output has ended.
    QByteArray readSamples();
    // Waits for the program's end.
    Ending finish();
    // Waits for the program's end no longer than timeoutMs, then kills it: Failed then.
    Ending finishWithin(int timeoutMs);
    // Ends the program at once; from any thread, at any time.
    void kill();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int sampleRate_ = 0;
    char pendingByte_ = 0;
    bool hasPendingByte_ = false;
    // Guards the pid against reuse: it is signalled only while the process is not yet reaped.
    std::mutex reapLock_;
    bool reaped_ = false;
    int status_ = 0;
};
