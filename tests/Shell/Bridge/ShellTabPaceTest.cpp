#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "ShellTabFixture.hpp"

namespace {

using ShellTabPace = ShellTabFixture;

void pause(long milliseconds) {
    timespec rest{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0) {
    }
}

// The whole process is stopped, as a loaded or paused host stops it, for
// longer than the wait's limit; what the loop waits for comes just after it
// runs again. The stretch it stood still does not count: the wait goes on
// and sees it, where a limit on the wall clock would give up at once.
TEST_P(ShellTabPace, AWaitDoesNotSpendItsLimitWhileTheMachineStandsStill) {
    constexpr long LimitMs = 1500;
    const pid_t test = getpid();
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        // Only calls that are safe after fork in a threaded process.
        kill(test, SIGSTOP);
        pause(LimitMs + 1000);
        kill(test, SIGCONT);
        pause(200);  // what the loop waits for comes after it runs again
        _exit(0);
    }
    bool ended = false;
    const bool seen = pumpUntil([&] { return ended = ended || waitpid(helper, nullptr, WNOHANG) == helper; }, LimitMs);
    if (!ended) waitpid(helper, nullptr, 0);
    EXPECT_TRUE(seen) << "stood still for "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(clock.stoodStill()).count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabPace, ::testing::Values("sh"), shellTabName);

}  // namespace
