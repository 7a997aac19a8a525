#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <proto/exec.h>
#include <standin/exec.h>

namespace {

using namespace std::chrono_literals;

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

TEST(Ports, NamedPortsArePublicUntilDeleted) {
    MsgPort* port = CreatePort("quillmere.test", 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(FindPort("quillmere.test"), port);
    DeletePort(port);
    EXPECT_EQ(FindPort("quillmere.test"), nullptr);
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
