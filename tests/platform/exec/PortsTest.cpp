/*
 * Sends messages between threads and processes through exec ports, and checks named ports and the
 * order of list nodes. A message is not copied: the sender's own storage is queued, changed by the
 * receiver and handed back, so it must stay alive until the reply, or until the receiver has
 * ended. WaitPort only shows the first message; GetMsg takes it off the port.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <dos/dosextens.h>
#include <proto/exec.h>
#include <standin/exec.h>
#include <standin/tasks.h>

namespace {

using namespace std::chrono_literals;

// The Message must stay the first member, because the receiver casts the Message pointer from
// WaitPort back to a Request.
struct Request {
    Message message;
    int value;
};

TEST(Ports, MessageFromAnotherThreadArrivesAndIsReplied) {
    MsgPort* port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->mp_SigTask, FindTask(nullptr));

    std::promise<std::pair<int, UBYTE>> replied;
    std::thread sender([&] {
        // A port signals the task that created it, so the reply port has to be made in the thread
        // that waits on it.
        MsgPort* reply = CreateMsgPort();
        Request request{};
        request.message.mn_ReplyPort = reply;
        request.message.mn_Length = sizeof request;
        request.value = 41;
        PutMsg(port, &request.message);
        Message* back = WaitPort(reply);
        EXPECT_EQ(back, &request.message);
        EXPECT_EQ(GetMsg(reply), &request.message);
        replied.set_value({request.value, request.message.mn_Node.ln_Type});
        DeleteMsgPort(reply);
    });

    auto* got = reinterpret_cast<Request*>(WaitPort(port));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(GetMsg(port), &got->message);
    EXPECT_EQ(GetMsg(port), nullptr);
    EXPECT_EQ(got->message.mn_Node.ln_Type, NT_MESSAGE);
    // Must come before ReplyMsg, after which the storage belongs to the sender again. The sender
    // then reads 41 + 1 = 42.
    got->value += 1;
    ReplyMsg(&got->message);

    auto result = replied.get_future();
    ASSERT_EQ(result.wait_for(2s), std::future_status::ready);
    auto [value, type] = result.get();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(type, NT_REPLYMSG);
    sender.join();
    DeleteMsgPort(port);
}

// A process may take a message the moment it is queued, before its signal,
// and end at once (a handler that fails its start-up): the sender's signal
// must not reach the process after it has gone.
TEST(Ports, AProcessThatTakesAMessageAndEndsAtOnceOutlivesTheSendersSignal) {
    standin::taskAlive(nullptr);  // the Workbench record now, not in storage a process leaves
    // The order of taking and signalling is a race, so it is repeated many times.
    for (int round = 0; round < 300; ++round) {
        std::atomic<bool> started{false};
        Process* taker = standin::exec::startProcess("taker", [&started] {
            auto* self = reinterpret_cast<Process*>(FindTask(nullptr));
            started = true;
            // Polls without waiting for a signal, so the message can be taken between its queuing
            // and its signal.
            while (!GetMsg(&self->pr_MsgPort)) {
            }
        }, false);
        while (!started) std::this_thread::yield();
        Message message{};
        PutMsg(&taker->pr_MsgPort, &message);
        for (int i = 0; i < 400 && standin::taskAlive(&taker->pr_Task); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_FALSE(standin::taskAlive(&taker->pr_Task)) << round;
    }
}

TEST(Ports, NamedPortsArePublicUntilDeleted) {
    MsgPort* port = CreatePort("quillmere.test", 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(FindPort("quillmere.test"), port);
    DeletePort(port);
    EXPECT_EQ(FindPort("quillmere.test"), nullptr);
    // Counts the ports of the whole process, so earlier tests must have deleted theirs.
    EXPECT_EQ(standin::liveMessagePorts(), 0u);
}

TEST(ExecLists, AddRemoveAndEnqueueKeepOrder) {
    List list;
    NewList(&list);
    EXPECT_TRUE(IsListEmpty(&list));
    Node a{}, b{}, c{};
    a.ln_Pri = 0;
    b.ln_Pri = 5;
    c.ln_Pri = 0;
    a.ln_Name = const_cast<char*>("a");
    b.ln_Name = const_cast<char*>("b");
    c.ln_Name = const_cast<char*>("c");
    // A higher priority goes in front and an equal one behind those already there: a, then b a,
    // then b a c.
    Enqueue(&list, &a);
    Enqueue(&list, &b);
    Enqueue(&list, &c);
    EXPECT_EQ(RemHead(&list), &b);
    EXPECT_EQ(FindName(&list, "c"), &c);
    EXPECT_EQ(RemTail(&list), &c);
    EXPECT_EQ(RemHead(&list), &a);
    EXPECT_EQ(RemHead(&list), nullptr);
}

}  // namespace
