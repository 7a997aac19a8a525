/*
 * Checks signals, Forbid, task records and semaphores, with real threads acting as tasks. A thread
 * gets its own record from FindTask(nullptr), and signals are kept in that record, so the same bit
 * number in two threads means two separate signals. A signal sent before its Wait stays pending,
 * so tests clear or consume bits that could wake a later Wait too early. Promises, atomics and
 * joins carry the results back to the test's thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <dos/dos.h>
#include <proto/exec.h>

namespace {

using namespace std::chrono_literals;

TEST(Signals, SignalWakesOnlyTheTaskItIsSentTo) {
    std::promise<Task*> started;
    std::promise<ULONG> woke;
    std::atomic<BYTE> bit{-1};
    std::thread waiter([&] {
        // Stored before the promise is set, so the test's thread can use the bit as soon as it has
        // the task.
        bit = AllocSignal(-1);
        started.set_value(FindTask(nullptr));
        woke.set_value(Wait(1UL << bit | SIGBREAKF_CTRL_C));
    });
    Task* other = started.get_future().get();
    ASSERT_NE(other, FindTask(nullptr));
    auto result = woke.get_future();
    // A timeout is the wanted result here: the waiter is still asleep.
    EXPECT_EQ(result.wait_for(50ms), std::future_status::timeout);

    // Our own bit of the same number does not reach the other task.
    SetSignal(0, 1UL << bit);
    Signal(FindTask(nullptr), 1UL << bit);
    EXPECT_EQ(result.wait_for(50ms), std::future_status::timeout);

    Signal(other, 1UL << bit);
    ASSERT_EQ(result.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(result.get(), 1UL << bit);
    waiter.join();
    // SetSignal returns the old signals and clears those in its mask, so this also leaves nothing
    // pending for later tests.
    EXPECT_EQ(SetSignal(0, 1UL << bit) & (1UL << bit), 1UL << bit) << "our own signal is still pending";
}

TEST(Signals, WaitConsumesOnlyTheBitsItWaitsFor) {
    BYTE a = AllocSignal(-1), b = AllocSignal(-1);
    ASSERT_GE(a, 16);
    ASSERT_GE(b, 16);
    Signal(FindTask(nullptr), 1UL << a | 1UL << b);
    EXPECT_EQ(Wait(1UL << a), 1UL << a);
    // With an empty mask SetSignal changes nothing and only reports the pending signals.
    EXPECT_EQ(SetSignal(0, 0) & (1UL << a | 1UL << b), 1UL << b);
    EXPECT_EQ(SetSignal(0, 1UL << b), 1UL << b);
    EXPECT_EQ(SetSignal(0, 0) & (1UL << b), 0u);
    FreeSignal(a);
    FreeSignal(b);
}

TEST(Signals, AllocSignalHandsOutSixteenBitsThenFails) {
    std::vector<BYTE> bits;
    // Ends at the first -1; the bound of 40 stops the loop if the allocator never refuses.
    for (BYTE b; (b = AllocSignal(-1)) != -1 && bits.size() < 40;) bits.push_back(b);
    ASSERT_FALSE(bits.empty());
    // The number may be lower than 16 if this thread already holds some bits.
    EXPECT_LE(bits.size(), 16u);
    for (BYTE b : bits) EXPECT_GE(b, 16);
    EXPECT_EQ(AllocSignal(SIGBREAKB_CTRL_C), -1) << "a system bit is taken";
    EXPECT_EQ(AllocSignal(bits[0]), -1) << "a bit already taken";
    FreeSignal(bits[0]);
    EXPECT_EQ(AllocSignal(bits[0]), bits[0]);
    for (BYTE b : bits) FreeSignal(b);
}

TEST(Signals, WaitingGivesUpForbidForOtherTasks) {
    BYTE bit = AllocSignal(-1);
    ASSERT_GE(bit, 0);
    Task* self = FindTask(nullptr);
    std::thread other([&] {
        Forbid();  // blocks unless our Wait released it
        Signal(self, 1UL << bit);
        Permit();
    });
    // Either order passes: if the other thread was first, its signal is already pending; if not,
    // Wait has to let it in.
    Forbid();
    EXPECT_EQ(Wait(1UL << bit), 1UL << bit);
    Permit();
    other.join();
    FreeSignal(bit);
}

TEST(Tasks, EveryThreadHasItsOwnRecordAndNamedTasksAreFound) {
    Task* self = FindTask(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self, FindTask(nullptr));
    EXPECT_EQ(self->tc_Node.ln_Type, NT_PROCESS);

    Task* fromThread = nullptr;
    std::thread([&] { fromThread = FindTask(nullptr); }).join();
    // The thread has ended, so its record is only compared by address and not read.
    EXPECT_NE(fromThread, nullptr);
    EXPECT_NE(fromThread, self);

    EXPECT_EQ(FindTask("no such task"), nullptr);
}

// The task's entry takes no arguments, so its results travel through these globals.
std::atomic<bool> taskRan{false};
std::atomic<Task*> parentTask{nullptr};
void taskEntry() {
    Task* me = FindTask(nullptr);
    EXPECT_EQ(me->tc_Node.ln_Type, NT_TASK);
    EXPECT_EQ(FindTask("plain task"), me);
    taskRan = true;
    // Comes last, so taskRan is already set when the parent wakes.
    Signal(parentTask, SIGBREAKF_CTRL_F);
}

TEST(Tasks, CreateTaskRunsAPlainTaskThatCanBeFoundByName) {
    // Set before CreateTask, since the new task may run at once.
    parentTask = FindTask(nullptr);
    // Drops an old Ctrl-F, which would end the Wait below before the task has run.
    SetSignal(0, SIGBREAKF_CTRL_F);
    ASSERT_NE(CreateTask("plain task", 0, reinterpret_cast<APTR>(&taskEntry), 4096), nullptr);
    EXPECT_EQ(Wait(SIGBREAKF_CTRL_F), SIGBREAKF_CTRL_F);
    EXPECT_TRUE(taskRan);
}

TEST(Semaphores, ExclusiveNestsForTheOwnerAndExcludesOthers) {
    SignalSemaphore sem;
    InitSemaphore(&sem);
    ObtainSemaphore(&sem);
    ObtainSemaphore(&sem);  // nests
    bool otherGot = true;
    // Tried from another thread, because an attempt by the owner would simply nest.
    std::thread([&] { otherGot = AttemptSemaphore(&sem); }).join();
    EXPECT_FALSE(otherGot);
    ReleaseSemaphore(&sem);
    std::thread([&] { otherGot = AttemptSemaphore(&sem); }).join();
    EXPECT_FALSE(otherGot) << "still held once";
    ReleaseSemaphore(&sem);
    std::thread([&] {
        otherGot = AttemptSemaphoreShared(&sem);
        if (otherGot) ReleaseSemaphore(&sem);
    }).join();
    EXPECT_TRUE(otherGot);
}

}  // namespace
