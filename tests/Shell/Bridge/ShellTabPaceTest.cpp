#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>

#include "ShellTabFixture.hpp"
#include "support/WaitUntil.hpp"

namespace {

using ShellTabPace = ShellTabFixture;

constexpr long LimitMs = 1000;

void pause(long milliseconds) {
    timespec rest{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0) {
    }
}

// The whole process is stopped, as a loaded or paused host stops it, for
// longer than the wait's limit; what the wait looks for (the helper's end)
// comes just after the process runs again. The stretch it stood still must
// not count: the wait goes on and sees it, where a limit on the wall clock
// gives up at its first look.
bool seenAfterAStop(const std::function<bool(const std::function<bool()>&)>& wait) {
    const pid_t test = getpid();
    int running[2];
    if (pipe2(running, O_CLOEXEC) != 0) return false;
    const pid_t helper = fork();
    if (helper < 0) return false;
    if (helper == 0) {
        // Only calls that are safe after fork in a threaded process. The
        // helper runs before the wait starts, so that the stop comes while
        // the test waits, however long the machine took to start it.
        const char one = 1;
        if (write(running[1], &one, 1) != 1) _exit(1);
        pause(50);
        kill(test, SIGSTOP);
        pause(LimitMs + 600);
        kill(test, SIGCONT);
        pause(200);
        _exit(0);
    }
    close(running[1]);
    char one = 0;
    const bool started = read(running[0], &one, 1) == 1;
    close(running[0]);
    if (!started) {
        waitpid(helper, nullptr, 0);
        return false;
    }
    bool ended = false;
    const bool seen = wait([&] { return ended = ended || waitpid(helper, nullptr, WNOHANG) == helper; });
    if (!ended) waitpid(helper, nullptr, 0);
    return seen;
}

TEST_P(ShellTabPace, AWaitDoesNotSpendItsLimitWhileTheMachineStandsStill) {
    EXPECT_TRUE(seenAfterAStop([&](const std::function<bool()>& done) { return pumpUntil(done, LimitMs); }))
        << "the loop: stood still for "
        << std::chrono::duration_cast<std::chrono::milliseconds>(clock.stoodStill()).count() << " ms";
    EXPECT_TRUE(seenAfterAStop([](const std::function<bool()>& done) { return waitUntil(done, LimitMs); }))
        << "waitUntil";
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTabPace, ::testing::Values("sh"), shellTabName);

}  // namespace
