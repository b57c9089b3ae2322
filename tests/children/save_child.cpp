// Saves over a file as the program does, in a process of its own that a test may trace, stop,
// kill, run as another user or give a limit on file size.
//   save_child FILE SIZE FILL [--user ID] [--file-size-limit BYTES] [--stop]
// writes SIZE bytes FILL over FILE; --stop stops the process just before the save, so that a
// tracer can count and interrupt the save's own system calls. Exit status 0 when saved, 1 when
// the save failed, 2 for wrong arguments.
#include "conversion/apperror.h"
#include "platform/filesaving.h"

#include <QByteArray>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    FileSaving::letWritesPastTheSizeLimitFail(); // as the program's start does
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QByteArray bytes(QByteArray(argv[2]).toLongLong(), argv[3][0]);
    bool stop = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stop") == 0) {
            stop = true;
        } else if (std::strcmp(argv[i], "--user") == 0 && i + 1 < argc) {
            const auto id = static_cast<uid_t>(std::atol(argv[++i]));
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0)
                return 2;
        } else if (std::strcmp(argv[i], "--file-size-limit") == 0 && i + 1 < argc) {
            const rlimit limit{rlim_t(std::atoll(argv[++i])), RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
        } else {
            return 2;
        }
    }
    if (stop)
        std::raise(SIGSTOP);
    try {
        FileSaving::replaceContent(file, bytes);
    } catch (const AppError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
