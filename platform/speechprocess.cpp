#include "speechprocess.h"

#include "conversion/apperror.h"
#include "platform/speechprotocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qsizetype ReadBytes = 8192;

QByteArray programPath()
{
    if (QCoreApplication::instance()) {
        const QString beside
            = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(SpeechProtocol::ProgramName);
        if (QFileInfo(beside).isExecutable())
            return QFile::encodeName(beside);
    }
    return QByteArrayLiteral(MOZHOU_SPEECH_PROGRAM);
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Reads exactly size bytes unless the data ends or the time runs out first.
bool readFully(int fd, char* data, int size, int timeoutMs)
{
    while (size > 0) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        const ssize_t count = ::read(fd, data, size_t(size));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data += count;
        size -= int(count);
    }
    return true;
}

[[noreturn]] void unavailable(const QString& why) { throw AppError(Failure::ObjectNotAvailable, why); }

} // namespace

SpeechProcess::SpeechProcess(const QString& voice, int wordsPerMinute)
{
    // The text goes through a socket, whose writes can refuse a reader that has gone without
    // raising SIGPIPE in this program.
    int inputPair[2];
    int outputPipe[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0)
        unavailable(QStringLiteral("语音程序不能启动"));
    if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
        ::close(inputPair[0]);
        ::close(inputPair[1]);
        unavailable(QStringLiteral("语音程序不能启动"));
    }
    input_ = inputPair[0];
    output_ = outputPipe[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputPair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = programPath();
    QByteArray voiceName = voice.toUtf8();
    QByteArray pace = QByteArray::number(wordsPerMinute);
    char* arguments[] = {const_cast<char*>(SpeechProtocol::ProgramName), voiceName.data(), pace.data(), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inputPair[1]);
    ::close(outputPipe[1]);
    if (spawned != 0) {
        closeDescriptor(input_);
        closeDescriptor(output_);
        unavailable(QStringLiteral("语音程序不能启动: ") + QString::fromLocal8Bit(program));
    }

    SpeechProtocol::SampleRate rate = 0;
    if (readFully(output_, reinterpret_cast<char*>(&rate), SpeechProtocol::SampleRateBytes, ReadyTimeoutMs)
        && rate > 0) {
        sampleRate_ = rate;
        return;
    }
    kill();
    finish();
    const int code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    closeDescriptor(input_);
    closeDescriptor(output_);
    switch (code) {
    case SpeechProtocol::NoSpeechData: unavailable(QStringLiteral("语音数据没有安装"));
    case SpeechProtocol::NoSuchVoice: unavailable(QStringLiteral("没有语音 ") + voice);
    case SpeechProtocol::NoDictionary: unavailable(QStringLiteral("语音 %1 的词典没有安装").arg(voice));
    default: unavailable(QStringLiteral("语音程序没有准备好"));
    }
}

SpeechProcess::~SpeechProcess()
{
    kill();
    finish();
    closeDescriptor(input_);
    closeDescriptor(output_);
}

bool SpeechProcess::sendText(const QByteArray& utf8)
{
    const char* at = utf8.constData();
    qsizetype left = utf8.size();
    bool sent = true;
    while (left > 0) {
        const ssize_t count = ::send(input_, at, size_t(left), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            sent = false;
            break;
        }
        at += count;
        left -= count;
    }
    closeDescriptor(input_);
    return sent;
}

QByteArray SpeechProcess::readSamples()
{
    QByteArray pcm(ReadBytes, Qt::Uninitialized);
    for (;;) {
        qsizetype filled = 0;
        if (hasPendingByte_) {
            pcm[0] = pendingByte_;
            filled = 1;
        }
        const ssize_t count = ::read(output_, pcm.data() + filled, size_t(ReadBytes - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return {};
        filled += count;
        hasPendingByte_ = filled % 2 != 0;
        if (hasPendingByte_)
            pendingByte_ = pcm[--filled];
        if (filled == 0)
            continue;
        pcm.truncate(filled);
        return pcm;
    }
}

SpeechProcess::Ending SpeechProcess::finish()
{
    bool reaped = false;
    {
        std::lock_guard lock(reapLock_);
        reaped = reaped_;
    }
    if (!reaped) {
        // Waited for without reaping, so that kill() never meets a pid another process has taken.
        siginfo_t info;
        while (::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::lock_guard lock(reapLock_);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
    }
    return WIFEXITED(status_) && WEXITSTATUS(status_) == SpeechProtocol::Spoken ? Ending::Spoken : Ending::Failed;
}

SpeechProcess::Ending SpeechProcess::finishWithin(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard lock(reapLock_);
            siginfo_t info{};
            if (reaped_
                || (::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_))
                break;
        }
        if (std::chrono::steady_clock::now() >= until) {
            kill();
            finish();
            return Ending::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return finish();
}

void SpeechProcess::kill()
{
    std::lock_guard lock(reapLock_);
    // Never -1: that would signal every process there is.
    if (pid_ > 0 && !reaped_)
        ::kill(pid_, SIGKILL);
}
