// Commands where no thread can start, and a command whose work does not fit in memory. Each runs
// in a process of its own (limits_child, built from tests/children/limits_child.cpp) whose address
// space is bound: the test's own process is never short of memory.
#include "support/childprocess.h"

#include <gtest/gtest.h>

namespace {

// How the commands in a process of their own came out: 0 as they should, 1 not (what went wrong
// is on the process's standard error, shown here), -1 when the process did not live through them.
int runLimited(const char* road)
{
    return childExitStatus(QStringLiteral(MOZHOU_LIMITS_CHILD), {QString::fromLatin1(road)});
}

} // namespace

// A whole-text tool, a copy, an open and a save, each of which would go aside, run on the window's
// thread where no thread can start: the program lives on and every result is the one it gives
// otherwise.
TEST(Limits, CommandsDoTheirWorkWhereNoThreadCanStart) { EXPECT_EQ(runLimited("threads"), 0); }

// A whole-text tool whose result does not fit in memory says so and leaves the document, its file
// and the undo history as they were.
TEST(Limits, ACommandThatRunsOutOfMemoryChangesNothing) { EXPECT_EQ(runLimited("memory"), 0); }
