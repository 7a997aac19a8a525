// The shell service on its own, in the test's process: its start and end,
// the mask its drain returns, how it counts consoles, and link messages that
// make no page.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <string>

#include <dos/dos.h>
#include <dos/dosextens.h>
#include <exec/memory.h>
#include <libraries/mui.h>
#include <proto/exec.h>
#include <standin/driver.h>
#include <standin/errors.h>
#include <standin/exec.h>

#include "Shell/ShellService.hpp"
#include "support/MuiMasterOpen.hpp"

namespace {

// A console record as the handler makes it, without a page.
struct TestConsole {
    // The lists need NewList because a zeroed exec list is not an empty one: its head and tail
    // pointers must point into the list itself. On zeroed memory AddTail would write through a
    // null pointer and IsListEmpty would answer false.
    TestConsole() {
        NewList(&unit.pendingWrites);
        NewList(&unit.heldWrites);
        NewList(&unit.pendingReads);
        NewList(&unit.pendingWaits);
    }
    ConsoleUnit unit{};
};

// Each test calls create() itself, so a test can set things up before the service exists. A test
// that ends the service on its own must set port to null, and one that adds consoles must release
// them again, because TearDown expects its own destroy to succeed.
class ShellServiceAlone : public ::testing::Test {
protected:
    void SetUp() override {
        sim::clearErrors();
        replies = CreateMsgPort();
        ASSERT_NE(replies, nullptr);
    }

    // The service ends before the reply port goes, since its end can still reply to messages
    // waiting at its port. The error log is read last so that errors raised by the teardown itself
    // also fail the test.
    void TearDown() override {
        if (port) {
            EXPECT_EQ(ShellService_Destroy(port), 1);
        }
        DeleteMsgPort(replies);
        standin::resetFailures();
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    }

    void create() {
        port = ShellService_Create();
        ASSERT_NE(port, nullptr);
    }

    // The service's context hangs on the name field of its port's node, so the port is all a
    // caller has to keep. Valid only between create() and a destroy that returned 1.
    ShellService* service() const { return reinterpret_cast<ShellService*>(port->mp_Node.ln_Name); }
    // One bit for the port that takes link messages and one for the timer's replies. With signal
    // bits 16 and 17, for example, the mask is 0x30000.
    ULONG mask() const { return (1UL << port->mp_SigBit) | (1UL << service()->timerPort->mp_SigBit); }

    // Puts a synchronous message, drains the service and takes the reply;
    // false when none came.
    bool send(LinkMessage& message, ULONG command, ConsoleUnit* console, IPTR argument = 0) {
        // The fields are filled in again on each call, so one message can serve many sends once
        // its reply has been taken. The result field is not reset here: a test that reads it
        // starts from a zeroed message.
        message.command = command;
        message.console = console;
        message.argument = argument;
        message.message.mn_ReplyPort = replies;
        message.message.mn_Length = sizeof(LinkMessage);
        PutMsg(port, &message.message);
        // The drain runs in the test's own task, so the reply is already queued when GetMsg looks.
        // No Wait is needed, and a missing reply gives false instead of a hang.
        ShellService_HandleSignals(port, mask());
        return GetMsg(replies) == &message.message;
    }

    MuiMasterOpen muiMaster;
    MsgPort* port = nullptr;
    MsgPort* replies = nullptr;
};

// The arrange function runs after the baseline counts are taken and just before the creation that
// should fail.
struct CreateFailure {
    const char* name;
    std::function<void()> arrange;
};

void PrintTo(const CreateFailure& c, std::ostream* os) { *os << c.name; }

class ShellServiceCreate : public ShellServiceAlone, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(ShellServiceCreate, FailsWithNothingLeftAllocated) {
    // The reply port from SetUp already exists here, so it is in both the earlier and the later
    // counts and cancels out.
    const size_t allocations = standin::liveAllocations();
    const size_t ports = standin::liveMessagePorts();
    GetParam().arrange();
    EXPECT_EQ(ShellService_Create(), nullptr);
    EXPECT_EQ(standin::liveAllocations(), allocations);
    EXPECT_EQ(standin::liveMessagePorts(), ports);
    // A failure still armed here would spoil the second creation, which has to succeed.
    standin::resetFailures();

    // The same conditions without the failure make a service, and its end
    // gives everything back.
    create();
    ShellService_Destroy(port);
    port = nullptr;
    EXPECT_EQ(standin::liveAllocations(), allocations);
    EXPECT_EQ(standin::liveMessagePorts(), ports);
}

// Each entry breaks a different step of the creation, so each needs a different amount of work
// undone. The last one names MUIC_Group because the page class is derived from the group class.
const CreateFailure createFailures[] = {
    {"NoContext", [] { standin::failNext(standin::Failure::Allocation); }},
    {"NoMainPort", [] { standin::failNext(standin::Failure::Port); }},
    {"NoTimerPort", [] { standin::failNext(standin::Failure::Port, 1, 1); }},
    {"NoTimerRequest", [] { standin::failNext(standin::Failure::IORequest); }},
    {"TimerDeviceDoesNotOpen", [] { standin::failDeviceOpen("timer.device"); }},
    {"NoPageClass", [] { sim::Driver().failNext("customclass", MUIC_Group); }},
};

// The entry's name becomes part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Failures, ShellServiceCreate, ::testing::ValuesIn(createFailures),
                         [](const ::testing::TestParamInfo<CreateFailure>& info) { return info.param.name; });

// The drain goes by the signals it is given, not by what is queued: with 0 the message stays at
// the port, and the next call with the full mask answers it. Both calls return the same mask, so a
// caller can wait on the result either way.
TEST_F(ShellServiceAlone, ADrainWithNoSignalsHandlesNothingAndReturnsTheMask) {
    create();
    LinkMessage message{};
    message.command = LINK_NOP;
    message.message.mn_ReplyPort = replies;
    PutMsg(port, &message.message);
    EXPECT_EQ(ShellService_HandleSignals(port, 0), mask());
    EXPECT_EQ(GetMsg(replies), nullptr) << "nothing handled";
    EXPECT_EQ(ShellService_HandleSignals(port, mask()), mask());
    EXPECT_EQ(GetMsg(replies), &message.message);
}

// The count by steps: a twice gives 1, b gives 2, closing a's page leaves 2, and releasing a gives
// 1. The second release of a and the release of the stranger, which was never added, must not take
// it below 1, or b would lose the port while still using it.
TEST_F(ShellServiceAlone, ConsolesAreCountedAsASet) {
    create();
    TestConsole a, b, stranger;
    LinkMessage m{};
    const auto count = [&] { return service()->consoleCount; };
    ASSERT_TRUE(send(m, LINK_ADD_REF, &a.unit));
    ASSERT_TRUE(send(m, LINK_ADD_REF, &a.unit));
    EXPECT_EQ(count(), 1) << "a console is counted once";
    ASSERT_TRUE(send(m, LINK_ADD_REF, &b.unit));
    EXPECT_EQ(count(), 2);
    ASSERT_TRUE(send(m, LINK_CLOSE_PAGE, &a.unit));
    EXPECT_EQ(count(), 2) << "closing a page does not count";
    ASSERT_TRUE(send(m, LINK_RELEASE, &a.unit));
    ASSERT_TRUE(send(m, LINK_RELEASE, &a.unit));
    ASSERT_TRUE(send(m, LINK_RELEASE, &stranger.unit));
    EXPECT_EQ(count(), 1) << "only b holds the port";
    // A result of 0 means the service did not end, because b still holds it. The port stays valid,
    // and the sends below rely on that.
    EXPECT_EQ(ShellService_Destroy(port), 0);
    ASSERT_TRUE(send(m, LINK_ADD_REF, &a.unit)) << "the port still serves";
    ASSERT_TRUE(send(m, LINK_RELEASE, &a.unit));
    ASSERT_TRUE(send(m, LINK_RELEASE, &b.unit));
    EXPECT_EQ(count(), 0);
}

TEST_F(ShellServiceAlone, AnEndAnswersWhatWaitsAtThePortFirst) {
    create();
    TestConsole console;
    LinkMessage nop{}, release{}, addRef{};
    // Both messages are only queued and no drain follows, so the destroy itself has to answer
    // them. The release names a console that was never added, so the count stays 0 and the end can
    // go through.
    for (auto [message, command] : {std::pair{&nop, LINK_NOP}, std::pair{&release, LINK_RELEASE}}) {
        message->command = command;
        message->console = &console.unit;
        message->message.mn_ReplyPort = replies;
        PutMsg(port, &message->message);
    }
    EXPECT_EQ(ShellService_Destroy(port), 1);
    port = nullptr;
    EXPECT_EQ(GetMsg(replies), &nop.message);
    EXPECT_EQ(GetMsg(replies), &release.message);

    // A console that takes the port over just then keeps the service.
    create();
    addRef.command = LINK_ADD_REF;
    addRef.console = &console.unit;
    addRef.message.mn_ReplyPort = replies;
    // The count is still 0 when the destroy is called. Handling this waiting message raises it to
    // 1, so the count must be judged after the port is emptied, not before.
    PutMsg(port, &addRef.message);
    EXPECT_EQ(ShellService_Destroy(port), 0);
    EXPECT_EQ(GetMsg(replies), &addRef.message);
    LinkMessage m{};
    // Without this release the destroy in TearDown would return 0 and fail the test.
    ASSERT_TRUE(send(m, LINK_RELEASE, &console.unit));
}

// A refused open is still replied to, so the sender does not hang. It must leave no page and no
// counted console, as a count left behind would keep the service from ending.
TEST_F(ShellServiceAlone, ClosingRefusesNewPages) {
    create();
    ShellService_SetClosing(port);
    TestConsole console;
    LinkMessage m{};
    ASSERT_TRUE(send(m, LINK_OPEN_PAGE, &console.unit));
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(console.unit.page.load(), nullptr);
    EXPECT_EQ(service()->consoleCount, 0);
}

// A link message about a console without a page, or none the service acts
// on: answered at once, or freed when posted.
struct BadInput {
    // For a posted message withConsole has no effect: that path never sets a console.
    const char* name;
    ULONG command;
    bool withConsole;
    bool posted;
    SIPTR res1, res2;  // the packet's answer; -7: untouched
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class ShellServiceBadInput : public ShellServiceAlone, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ShellServiceBadInput, IsAnsweredAtOnceAndChangesNothing) {
    const BadInput& c = GetParam();
    create();
    TestConsole console;
    // With output held, a flush that wrongly handled this console would have a reason to move the
    // write to heldWrites, which is checked at the end.
    console.unit.outputHeld = 1;
    DosPacket packet{};
    // The value -7 tells a packet that was left alone from one answered with 0.
    packet.dp_Res1 = packet.dp_Res2 = -7;
    // A write of the pass, for the flush: it must stay for the handler.
    StandardPacket write{};
    // By DOS convention the message's node name points to its packet, which is how the packet is
    // found from the list node.
    write.sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(&write.sp_Pkt);
    AddTail(&console.unit.pendingWrites, &write.sp_Msg.mn_Node);

    if (c.posted) {
        APTR pool = CreatePool(MEMF_CLEAR, 4096, 4096);
        ASSERT_NE(pool, nullptr);
        // Counted before the allocation, so an equal count after the drain means that this one
        // block was freed. The check has to come before DeletePool, which would free the block
        // anyway.
        const size_t blocks = standin::livePoolBlocks();
        auto* m = static_cast<LinkMessage*>(AllocPooled(pool, sizeof(LinkMessage)));
        m->command = c.command;
        m->argument = reinterpret_cast<IPTR>(&packet);
        // A posted message has no reply port, as the pool's memory is cleared. Its node name
        // carries the pool instead, so the service knows where to free it.
        m->message.mn_Node.ln_Name = static_cast<char*>(pool);
        PutMsg(port, &m->message);
        ShellService_HandleSignals(port, mask());
        EXPECT_EQ(standin::livePoolBlocks(), blocks) << "freed into its pool";
        DeletePool(pool);
    } else {
        LinkMessage m{};
        ASSERT_TRUE(send(m, c.command, c.withConsole ? &console.unit : nullptr, reinterpret_cast<IPTR>(&packet)))
            << "replied at once";
        EXPECT_EQ(m.result, 0);
    }
    EXPECT_EQ(packet.dp_Res1, c.res1);
    EXPECT_EQ(packet.dp_Res2, c.res2);
    EXPECT_EQ(console.unit.page.load(), nullptr);
    EXPECT_EQ(console.unit.pendingWrites.lh_Head, &write.sp_Msg.mn_Node) << "the write stays for the handler";
    EXPECT_TRUE(IsListEmpty(&console.unit.heldWrites)) << "nobody would ever show a parked write";
    EXPECT_TRUE(IsListEmpty(&console.unit.pendingReads));
    EXPECT_EQ(service()->consoleCount, 0);
}

// Only a read or a wait has its packet answered, since a DOS caller is waiting for it: 0 tells a
// reader end of file, and DOSFALSE says that no character came. The other rows must leave the
// packet at -7.
const BadInput badInputs[] = {
    {"Nop", LINK_NOP, true, false, -7, -7},
    {"PageClosed", LINK_PAGE_CLOSED, true, false, -7, -7},
    {"Ten", 10, true, false, -7, -7},
    {"Largest", 0xffffffffu, true, false, -7, -7},
    {"PostedNop", LINK_NOP, false, true, -7, -7},
    {"PostedUnknown", 12, false, true, -7, -7},
    {"OpenPageWithoutConsole", LINK_OPEN_PAGE, false, false, -7, -7},
    {"ReadWithoutPage", LINK_READ, true, false, 0, 0},
    {"WaitWithoutPage", LINK_WAIT_CHAR, true, false, DOSFALSE, 0},
    {"ClosePageWithoutPage", LINK_CLOSE_PAGE, true, false, -7, -7},
    {"FlushWithoutPage", LINK_FLUSH_WRITES, true, false, -7, -7},
};

INSTANTIATE_TEST_SUITE_P(Messages, ShellServiceBadInput, ::testing::ValuesIn(badInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
