#pragma once
// The save child (tests/children/save_child.cpp) run from a test: to its end, or traced system
// call by system call, so that a test can look at the files, or kill the save, before any call.

#include <QByteArray>
#include <QStringList>
#include <csignal>
#include <functional>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace SaveChild {

// Arguments: the file, the size and the fill byte of the new content, then options.
inline QStringList arguments(const QString& file, qint64 size, char fill, const QStringList& options = {})
{
    return QStringList{file, QString::number(size), QString(QChar::fromLatin1(fill))} + options;
}

enum class Step { Go, Kill };

struct Run {
    bool started = false; // the child ran and stopped itself before the save
    int systemCalls = 0; // the calls the save entered
    bool killed = false;
    int exitCode = -1;
};

// Runs the child with --stop under ptrace. Before each system call of the save, beforeCall is
// asked with the number of the call (from 0) whether the child goes on or is killed there with
// SIGKILL, as a user's kill -9 or a power cut would stop it.
inline Run traced(QStringList args, const std::function<Step(int call)>& beforeCall)
{
    args.prepend(QStringLiteral(MOZHOU_SAVE_CHILD));
    args << QStringLiteral("--stop");
    std::vector<QByteArray> bytes;
    for (const QString& a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    Run run;
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // Stopped after exec; then on to the child's own stop just before the save.
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        return run;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status) || WSTOPSIG(status) != SIGSTOP) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return run;
    }
    run.started = true;
    bool entering = true;
    int signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
        signal = 0;
        if (waitpid(pid, &status, 0) != pid)
            return run;
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
            return run;
        }
        if (WIFSIGNALED(status))
            return run;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // the child's own signal goes on to it
            continue;
        }
        if (entering && beforeCall(run.systemCalls++) == Step::Kill) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.killed = true;
            return run;
        }
        entering = !entering;
    }
}

// Runs the child to its end; its exit status, -1 when it did not exit.
inline int toEnd(QStringList args)
{
    return traced(std::move(args), [](int) { return Step::Go; }).exitCode;
}

} // namespace SaveChild
