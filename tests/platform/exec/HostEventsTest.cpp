#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <dos/dos.h>
#include <proto/exec.h>
#include <standin/tasks.h>

namespace {

TEST(HostEvents, AWatchedDescriptorWakesWaitWithItsBits) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    BYTE bit = AllocSignal(-1);
    standin::exec::watchFd(FindTask(nullptr), fds[0], 1UL << bit);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_EQ(Wait(1UL << bit | SIGBREAKF_CTRL_C), 1UL << bit);
    standin::exec::unwatchFd(FindTask(nullptr), fds[0]);
    close(fds[0]);
    close(fds[1]);
    FreeSignal(bit);
}

TEST(HostEvents, SigintBecomesCtrlCForTheMainTask) {
    standin::exec::installBreakHandler();
    SetSignal(0, SIGBREAKF_CTRL_C);
    raise(SIGINT);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_C), SIGBREAKF_CTRL_C);
}

}  // namespace
