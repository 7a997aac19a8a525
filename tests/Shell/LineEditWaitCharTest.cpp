/*
 * Checks that pending waits for a character are all answered by one call of
 * LineEdit_AnswerWaitChar(). queue() builds a wait by hand: a packet inside a message, and a
 * running timer request on the console's pending list. The call then has to empty the list, fill
 * in the packet's results, reply the message and abort the timer, after which recycle() collects
 * the request.
 */
#include <gtest/gtest.h>

#include <devices/timer.h>
#include <dos/dos.h>
#include <dos/dosextens.h>

#include "Shell/LineEdit.hpp"
#include "ShellPageFixture.hpp"

namespace {

// Waits for a character as the page queues them: a LINK_WAIT_CHAR message
// whose timer runs on the service's timer port.
class LineEditWaitChar : public ShellPageFixture {
protected:
    struct Wait {
        DosPacket packet{};
        LinkMessage message{};
        WaitCharRequest* request = nullptr;
    };

    void SetUp() override {
        ShellPageFixture::SetUp();
        openServiceTimer();
        replies = CreateMsgPort();
        ASSERT_NE(replies, nullptr);
        ASSERT_NE(showPage(), nullptr);
    }

    void TearDown() override {
        ShellPageFixture::TearDown();
        closeServiceTimer();
        DeleteMsgPort(replies);
    }

    void queue(Wait& wait) {
        wait.packet.dp_Type = ACTION_WAIT_CHAR;
        // 60 seconds in microseconds, so that the timer does not run out during the test and comes
        // back only when aborted.
        wait.packet.dp_Arg1 = 60000000;
        wait.message.message.mn_ReplyPort = replies;
        wait.message.console = &console;
        wait.message.command = LINK_WAIT_CHAR;
        wait.message.argument = reinterpret_cast<IPTR>(&wait.packet);
        wait.request = ShellService_GetTimerRequest(&service);
        ASSERT_NE(wait.request, nullptr);
        wait.request->message = &wait.message;
        wait.request->console = &console;
        wait.request->timer.tr_node.io_Command = TR_ADDREQUEST;
        wait.request->timer.tr_time = {0, static_cast<ULONG>(wait.packet.dp_Arg1)};
        // Added at the tail, and the replies are expected in the same order.
        AddTail(&console.pendingWaits, reinterpret_cast<Node*>(&wait.request->node));
        SendIO(&wait.request->timer.tr_node);
    }

    // The aborted timer request as the service gets it back.
    void recycle(Wait& wait) {
        // The device owns the request until WaitIO() has taken it back, so it goes to the service
        // only after that. IOERR_ABORTED shows that the timer was stopped and did not expire.
        EXPECT_EQ(WaitIO(&wait.request->timer.tr_node), IOERR_ABORTED);
        ShellService_PutTimerRequest(wait.request, &service);
    }

    MsgPort* replies = nullptr;
};

TEST_F(LineEditWaitChar, EveryQueuedWaitIsAnsweredReadyAndItsTimerStopped) {
    Wait first, second;
    queue(first);
    queue(second);

    LineEdit_AnswerWaitChar(page);

    EXPECT_TRUE(IsListEmpty(&console.pendingWaits));
    for (Wait* wait : {&first, &second}) {
        EXPECT_EQ(wait->packet.dp_Res1, DOSTRUE);
        EXPECT_EQ(wait->packet.dp_Res2, 1);
        EXPECT_EQ(wait->request->message, nullptr) << "the service only recycles the request";
    }
    EXPECT_EQ(reinterpret_cast<LinkMessage*>(GetMsg(replies)), &first.message);
    EXPECT_EQ(reinterpret_cast<LinkMessage*>(GetMsg(replies)), &second.message);
    EXPECT_EQ(GetMsg(replies), nullptr) << "each message is replied once";
    recycle(first);
    recycle(second);
}

TEST_F(LineEditWaitChar, WithNoWaitNothingHappens) {
    LineEdit_AnswerWaitChar(page);
    EXPECT_TRUE(IsListEmpty(&console.pendingWaits));
    EXPECT_EQ(GetMsg(replies), nullptr);
}

}  // namespace
