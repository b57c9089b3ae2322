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
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr qsizetype ReadBytes = 8192;
// More than any pipe holds, where the pipe does not tell.
constexpr qsizetype MostPipeBytes = 1 << 20;

QString programInstead;

QByteArray programPath()
{
    if (!programInstead.isEmpty())
        return QFile::encodeName(programInstead);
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

// Reads exactly size bytes unless the data ends, the program ends without having written them
// (a child of its may hold the pipe open), or the time runs out first.
bool readFully(int fd, int ended, char* data, int size, int timeoutMs)
{
    while (size > 0) {
        pollfd ready[] = {{fd, POLLIN, 0}, {ended, POLLIN, 0}};
        const int polled = ::poll(ready, 2, timeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0 || (ready[0].revents == 0 && ready[1].revents != 0))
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

void setSpeechProgram(const QString& path) { programInstead = path; }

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
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const QByteArray program = programPath();
    QByteArray voiceName = voice.toUtf8();
    QByteArray pace = QByteArray::number(wordsPerMinute);
    char* arguments[] = {const_cast<char*>(SpeechProtocol::ProgramName), voiceName.data(), pace.data(), nullptr};
    const int spawned = ::posix_spawn(&pid_, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(inputPair[1]);
    ::close(outputPipe[1]);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (spawned != 0 || wake_ < 0) {
        if (spawned == 0)
            kill();
        closeDescriptor(input_);
        closeDescriptor(output_);
        closeDescriptor(wake_);
        if (spawned == 0)
            finish();
        unavailable(QStringLiteral("语音程序不能启动: ") + QString::fromLocal8Bit(program));
    }
    // Not yet reaped, the program keeps its number: the descriptor is of this program.
    ended_ = int(::syscall(SYS_pidfd_open, pid_, 0));

    SpeechProtocol::SampleRate rate = 0;
    if (readFully(output_, ended_, reinterpret_cast<char*>(&rate), SpeechProtocol::SampleRateBytes, ReadyTimeoutMs)
        && rate > 0) {
        sampleRate_ = rate;
        return;
    }
    kill();
    finish();
    const int code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    closeDescriptor(input_);
    closeDescriptor(output_);
    closeDescriptor(ended_);
    closeDescriptor(wake_);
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
    closeDescriptor(ended_);
    closeDescriptor(wake_);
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
        if (!outputReady())
            return {};
        const ssize_t count = ::read(output_, pcm.data() + filled, size_t(ReadBytes - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return {};
        if (programEnded_)
            leftInPipe_ -= count;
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

bool SpeechProcess::outputReady()
{
    for (;;) {
        // Once the program has ended, only what is in the pipe already is read: a child it left
        // may hold the pipe open and never close it.
        pollfd ready[] = {{output_, POLLIN, 0}, {wake_, POLLIN, 0}, {programEnded_ ? -1 : ended_, POLLIN, 0}};
        const int polled = ::poll(ready, 3, programEnded_ ? 0 : -1);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled < 0 || ready[1].revents != 0)
            return false;
        if (ready[0].revents != 0)
            return !programEnded_ || leftInPipe_ > 0;
        if (ready[2].revents == 0)
            return false;
        programEnded_ = true;
        killGroup();
        // All that the program wrote fits in its pipe: it would not have ended otherwise.
        const int pipeBytes = ::fcntl(output_, F_GETPIPE_SZ);
        leftInPipe_ = pipeBytes > 0 ? pipeBytes : MostPipeBytes;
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
    killGroup();
    if (wake_ >= 0)
        ::eventfd_write(wake_, 1);
}

void SpeechProcess::killGroup()
{
    std::lock_guard lock(reapLock_);
    // The group bears the program's number, which is not given to another process before the
    // program is reaped. Never -1: that would signal every process there is.
    if (pid_ > 0 && !reaped_)
        ::kill(-pid_, SIGKILL);
}
