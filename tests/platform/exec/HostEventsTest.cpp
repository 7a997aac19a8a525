#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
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

// An event loop's source: its descriptors and time-out join a Wait that
// holds its signals, and it says which signals the poll's outcome raises.
TEST(HostEvents, AWaitSourceJoinsOnlyWaitsForItsSignals) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const ULONG mine = 1UL << AllocSignal(-1);
    const ULONG other = 1UL << AllocSignal(-1);
    int timeout = -1;
    int prepared = 0;
    standin::exec::WaitSource source;
    source.signals = mine;
    source.prepare = [&](std::vector<pollfd>& pfds, int& timeoutMs) {
        ++prepared;
        pfds.push_back({fds[0], POLLIN, 0});
        timeoutMs = timeout;
    };
    source.check = [&](const pollfd* pfds, std::size_t count, bool timedOut) -> ULONG {
        return (count == 1 && (pfds[0].revents & POLLIN)) || timedOut ? mine : 0;
    };
    standin::exec::setWaitSource(FindTask(nullptr), source);

    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_EQ(Wait(mine | other), mine) << "a ready descriptor";
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);

    timeout = 30;
    EXPECT_EQ(Wait(mine), mine) << "the source's time-out";

    // A wait for something else never asks the source.
    prepared = 0;
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    Signal(FindTask(nullptr), other);
    EXPECT_EQ(Wait(other), other);
    EXPECT_EQ(prepared, 0);

    standin::exec::setWaitSource(FindTask(nullptr), {});
    close(fds[0]);
    close(fds[1]);
}

// A descriptor watched for writing wakes Wait only while it takes data; a
// second watch of the same descriptor replaces the first.
TEST(HostEvents, ADescriptorWatchedForWritingWakesWhileItTakesData) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    const BYTE readable = AllocSignal(-1);
    const BYTE writable = AllocSignal(-1);
    const BYTE timer = AllocSignal(-1);
    Task* self = FindTask(nullptr);
    standin::exec::watchFd(self, fds[1], 1UL << writable, POLLOUT);
    EXPECT_EQ(Wait(1UL << writable), 1UL << writable);

    // Full: no wake until a reader makes room.
    char block[4096] = {};
    while (write(fds[1], block, sizeof block) > 0) {
    }
    std::thread later([&] {
        usleep(50000);
        Signal(self, 1UL << timer);
    });
    EXPECT_EQ(Wait(1UL << writable | 1UL << timer), 1UL << timer);
    later.join();
    while (read(fds[0], block, sizeof block) > 0) {
    }
    EXPECT_EQ(Wait(1UL << writable | 1UL << timer), 1UL << writable);

    // Watched for reading now, with its other bit: an empty pipe's write end
    // is never readable.
    standin::exec::watchFd(self, fds[0], 1UL << readable);
    standin::exec::watchFd(self, fds[1], 1UL << writable, 0);
    std::thread writer([&] {
        usleep(50000);
        [[maybe_unused]] auto n = write(fds[1], "x", 1);
    });
    EXPECT_EQ(Wait(1UL << writable | 1UL << readable), 1UL << readable);
    writer.join();
    standin::exec::unwatchFd(self, fds[0]);
    standin::exec::unwatchFd(self, fds[1]);
    close(fds[0]);
    close(fds[1]);
    FreeSignal(readable);
    FreeSignal(writable);
    FreeSignal(timer);
}

TEST(HostEvents, SigintBecomesCtrlCForTheMainTask) {
    standin::exec::installBreakHandler();
    SetSignal(0, SIGBREAKF_CTRL_C);
    raise(SIGINT);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_C), SIGBREAKF_CTRL_C);
}

}  // namespace
