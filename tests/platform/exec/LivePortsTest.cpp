#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <dos/dosextens.h>
#include <proto/exec.h>
#include <standin/errors.h>
#include <standin/exec.h>
#include <standin/tasks.h>

namespace {

using namespace std::chrono_literals;

TEST(LivePorts, AnsweredFromTheRegistry) {
    MsgPort* created = CreateMsgPort();
    MsgPort* named = CreatePort("live-ports-test", 0);
    MsgPort* deleted = CreateMsgPort();
    DeleteMsgPort(deleted);

    std::promise<void> ready, release;
    std::shared_future<void> released = release.get_future().share();
    // Stays inside its body until release is set, so its port and task are live during the checks
    // below.
    Process* live = standin::exec::startProcess("live", [&ready, released] {
        ready.set_value();
        released.wait();
    }, false);
    ready.get_future().wait();

    // Made now, so that the stand-in's Workbench record is not built later in
    // the storage the ended process leaves behind.
    standin::taskAlive(nullptr);
    std::promise<void> done;
    Process* ended = standin::exec::startProcess("ended", [&] { done.set_value(); }, false);
    done.get_future().wait();
    // The promise is set while the process is still running its body, so the test polls for up to
    // two seconds (400 times 5 ms) until the task is gone.
    for (int i = 0; i < 400 && standin::taskAlive(&ended->pr_Task); ++i) std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(standin::taskAlive(&ended->pr_Task));

    // Properly set up but never created through exec, so the liveness query answers FALSE for it.
    MsgPort onStack{};
    onStack.mp_Node.ln_Type = NT_MSGPORT;
    NewList(&onStack.mp_MsgList);

    struct Case {
        const char* what;
        MsgPort* port;
        BOOL live;
    } cases[] = {
        {"created port", created, TRUE},
        {"named port", named, TRUE},
        {"live process's port", &live->pr_MsgPort, TRUE},
        {"caller's own process port", &reinterpret_cast<Process*>(FindTask(nullptr))->pr_MsgPort, TRUE},
        {"deleted port", deleted, FALSE},
        {"ended process's port", &ended->pr_MsgPort, FALSE},
        {"port built on the stack", &onStack, FALSE},
        {"a number", reinterpret_cast<MsgPort*>(IPTR(0x1234)), FALSE},
        {"null", nullptr, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(AOS_IsLivePort(c.port), c.live) << c.what;

    EXPECT_EQ(AOS_IsWaitingOrReadyTask(&live->pr_Task), TRUE);
    EXPECT_EQ(AOS_IsWaitingOrReadyTask(FindTask(nullptr)), FALSE) << "the caller is running";
    EXPECT_EQ(AOS_IsWaitingOrReadyTask(&ended->pr_Task), FALSE);

    release.set_value();
    DeletePort(named);
    DeleteMsgPort(created);
}

TEST(LivePorts, MisuseOfDeletedPortsIsAProtocolError) {
    // Errors left by earlier tests would otherwise spoil the check for an empty list at the end.
    sim::clearErrors();
    Message message{};
    MsgPort* port = CreateMsgPort();
    PutMsg(port, &message);
    DeleteMsgPort(port);
    EXPECT_TRUE(sim::expectError("port-deleted-with-messages"));

    PutMsg(port, &message);
    EXPECT_TRUE(sim::expectError("message-to-deleted-port"));

    MsgPort* replyPort = CreateMsgPort();
    MsgPort* target = CreateMsgPort();
    message.mn_ReplyPort = replyPort;
    PutMsg(target, &message);
    ASSERT_EQ(GetMsg(target), &message);
    // The reply port goes away while the message is still out, so ReplyMsg has a deleted port as
    // its destination.
    DeleteMsgPort(replyPort);
    ReplyMsg(&message);
    EXPECT_TRUE(sim::expectError("message-to-deleted-port"));
    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    DeleteMsgPort(target);
}

TEST(LivePorts, AHandBuiltPortWorksWithPutMsgAndWaitPort) {
    MsgPort port{};
    port.mp_Node.ln_Type = NT_MSGPORT;
    // The flag, signal bit and task together let PutMsg wake this thread; without them WaitPort
    // could sleep on after the message arrives.
    port.mp_Flags = PA_SIGNAL;
    BYTE bit = AllocSignal(-1);
    ASSERT_GE(bit, 0);
    port.mp_SigBit = static_cast<UBYTE>(bit);
    port.mp_SigTask = FindTask(nullptr);
    NewList(&port.mp_MsgList);

    Message message{};
    std::thread sender([&] { PutMsg(&port, &message); });
    // WaitPort returns the first message but leaves it queued, so GetMsg still has to take it out.
    EXPECT_EQ(WaitPort(&port), &message);
    EXPECT_EQ(GetMsg(&port), &message);
    // The sender may still be inside PutMsg when the message is seen, so it is joined before the
    // signal bit is freed and the local port goes out of scope.
    sender.join();
    FreeSignal(bit);
}

}  // namespace
