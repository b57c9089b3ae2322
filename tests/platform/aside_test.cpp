// Work run aside and waited for.
#include "platform/aside.h"
#include "support/addressspacelimit.h"

#include <gtest/gtest.h>

// Where no thread can be started (no room left for its stack), the work is done all the same, and
// the wait for it ends.
TEST(Aside, WorkIsDoneWhereNoThreadCanBeStarted)
{
    int result = 0;
    {
        const AddressSpaceLimit limit(1 << 20);
        result = runAside([] { return 42; });
    }
    EXPECT_EQ(result, 42);
}
