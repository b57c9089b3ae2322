#pragma once
// The process's address space bound to what it uses now and a little more, while in scope: a
// read that should have been refused fails at once instead of filling the machine's memory.

#include <QFile>
#include <sys/resource.h>
#include <unistd.h>

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 headroomBytes)
    {
        getrlimit(RLIMIT_AS, &saved_);
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit limit = saved_;
        limit.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + headroomBytes);
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};
