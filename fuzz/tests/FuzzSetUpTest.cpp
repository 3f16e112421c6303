// The set-up steps of a fuzz run: a step that fails now and then is tried
// again and the run goes on; one that keeps failing ends the run as a failed
// set-up (its own message and exit status), never as a crash that the
// fuzzer would keep as a finding.
#include <gtest/gtest.h>

#include "FuzzInput.h"

namespace {

TEST(FuzzSetUp, AStepThatFailsNowAndThenIsTriedAgain)
{
    int tries = 0;
    g_fFuzzSetUp(
        [&] {
            errno = EADDRNOTAVAIL;
            return ++tries == 3;
        },
        "the tool connects");
    EXPECT_EQ(tries, 3);
}

TEST(FuzzSetUpDeathTest, AStepThatKeepsFailingEndsTheRunAsAFailedSetUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(g_fFuzzSetUp(
                    [] {
                        errno = EADDRNOTAVAIL;
                        return false;
                    },
                    "the tool connects"),
                ::testing::ExitedWithCode(k_nFuzzSetUpFailed),
                "fuzz set-up failed: the tool connects: Cannot assign requested address");
}

TEST(FuzzSetUpDeathTest, AFailedCheckIsAFinding)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(g_fFuzzCheck(false, "the simulator still listens"), "fuzz check failed: the simulator still listens");
}

} // namespace
