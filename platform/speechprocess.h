#pragma once
// The speech program as a child process, one for each reading: it is handed the text on its
// standard input and read for samples on its standard output, and killed when the reading is
// cut off. A fault of the speech library ends that process, never this one. The program runs in a
// process group of its own, which goes with it: whatever children it leaves, none holds a reading.

#include <QByteArray>
#include <QString>
#include <mutex>
#include <sys/types.h>

// The program started for every reading: ours, or, for a test, another in its place (empty: ours).
void setSpeechProgram(const QString& path);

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
    // output has ended, once the program has ended and what it wrote is read, and once kill()
    // has been called.
    QByteArray readSamples();
    // Waits for the program's end.
    Ending finish();
    // Waits for the program's end no longer than timeoutMs, then kills it: Failed then.
    Ending finishWithin(int timeoutMs);
    // Ends the program and its process group at once, and a readSamples() waiting meanwhile; from
    // any thread, at any time.
    void kill();

private:
    // Waits until the output can be read without waiting; false when there is nothing more to read.
    bool outputReady();
    void killGroup();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int ended_ = -1; // readable once the program has ended (a pidfd); -1 where there is none
    int wake_ = -1; // readable once kill() was called (an eventfd)
    bool programEnded_ = false;
    // What may still be read once the program has ended: at most what its pipe holds.
    qsizetype leftInPipe_ = 0;
    int sampleRate_ = 0;
    char pendingByte_ = 0;
    bool hasPendingByte_ = false;
    // Guards the pid against reuse: it is signalled only while the process is not yet reaped.
    std::mutex reapLock_;
    bool reaped_ = false;
    int status_ = 0;
};
