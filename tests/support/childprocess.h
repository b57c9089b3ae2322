#pragma once
// Runs a child program of the tests (tests/children/) to its end, what it writes on standard
// error shown with the test's own.

#include <QProcess>
#include <QStringList>

// The child's exit status; -1 when it did not live through its run or ran past five minutes.
inline int childExitStatus(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForFinished(300'000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
