/*
 * Checks how a page answers what the service hands it: reads, waits for a character and held
 * writes, through typing, mode switches, Reset and disposal, and how it reports size changes to
 * the writer. A request starts with dp_Res1 at -7, so a test can tell an unanswered one from a
 * result of 0. Link messages come back on replies and write packets on writerReplies, in the order
 * they were answered. The requests live in the test bodies while the console's lists link to them,
 * so they must be answered or unlinked before a test returns.
 */
#include <gtest/gtest.h>

#include <devices/timer.h>
#include <exec/memory.h>
#include <libraries/ixemul.h>

#include "ShellPageKeysFixture.hpp"

namespace {

// Pages whose service has a timer, so that waits for a character can wait.
class ShellPageIo : public ShellPageKeysFixture {
protected:
    // A DOS WAIT_CHAR as the service hands it to the page.
    struct WaitChar {
        DosPacket packet{};
        LinkMessage message{};
    };

    // A WRITE the service parked while output was held: the message's name
    // points to the packet, which is replied to the test's port.
    struct HeldWrite {
        // The packet points into its own object and to the text in data, so a HeldWrite must stay
        // where it was built: a copy would still refer to the first one.
        explicit HeldWrite(std::string text) : data(std::move(text)) {
            packet.sp_Msg.mn_Node.ln_Name = reinterpret_cast<char*>(&packet.sp_Pkt);
            packet.sp_Pkt.dp_Link = &packet.sp_Msg;
            packet.sp_Pkt.dp_Type = ACTION_WRITE;
            packet.sp_Pkt.dp_Arg2 = reinterpret_cast<SIPTR>(data.data());
            packet.sp_Pkt.dp_Arg3 = static_cast<SIPTR>(data.size());
            packet.sp_Pkt.dp_Res1 = -7;
        }
        std::string data;
        StandardPacket packet{};
    };

    void SetUp() override {
        ShellPageKeysFixture::SetUp();
        openServiceTimer();
        writerReplies = CreateMsgPort();
        ASSERT_NE(writerReplies, nullptr);
        // One open handle makes Reset do its full work; with none, a kept page just reports that
        // it closed.
        console.openCount = 1;
    }

    void TearDown() override {
        ShellPageKeysFixture::TearDown();
        closeServiceTimer();
        // The packets replied here lived in the test body, which has ended, so the list is emptied
        // without touching its nodes.
        NewList(&writerReplies->mp_MsgList);
        DeleteMsgPort(writerReplies);
    }

    // Hands the message straight to the page, unlike queueRead(), which links it into a console
    // list first. The page answers at once or puts a timer request of its own into pendingWaits.
    // The tests that need a wait to last pass 60000000 microseconds, a full minute, so that it
    // does not run out by itself.
    void waitChar(WaitChar& wait, LONG micros) {
        wait.packet.dp_Type = ACTION_WAIT_CHAR;
        wait.packet.dp_Arg1 = micros;
        wait.packet.dp_Res1 = -7;
        wait.message.message.mn_ReplyPort = replies;
        wait.message.console = &console;
        wait.message.command = LINK_WAIT_CHAR;
        wait.message.argument = reinterpret_cast<IPTR>(&wait.packet);
        DoMethod(page, MUIM_Page_WaitChar, &wait.message);
    }

    // Queues the write without telling the page, so it stays parked until typing ends, a Reset or
    // disposal deals with it.
    void hold(HeldWrite& write) {
        write.packet.sp_Pkt.dp_Port = writerReplies;
        AddTail(&console.heldWrites, &write.packet.sp_Msg.mn_Node);
    }

    // Empties the port and gives each write as its text, a colon and the result: "two\n" answered
    // with 4 becomes "two\n:4". A second call returns just what was answered since.
    std::vector<std::string> repliedWrites() {
        std::vector<std::string> out;
        while (Message* m = GetMsg(writerReplies)) {
            auto* packet = reinterpret_cast<DosPacket*>(m->mn_Node.ln_Name);
            out.push_back(std::string(reinterpret_cast<const char*>(packet->dp_Arg2), static_cast<size_t>(packet->dp_Arg3)) +
                          ":" + std::to_string(packet->dp_Res1));
        }
        return out;
    }

    MsgPort* writerReplies = nullptr;
};

// Reads are numbered through both lists, readsBefore first, and entry i of got belongs to read i.
struct ReadCase {
    const char* name;
    bool raw;
    std::vector<LONG> readsBefore;  // queued before the input
    std::string typed;              // bytes as the gadget collects them ("\r" is Return)
    std::vector<LONG> readsAfter;
    std::vector<std::string> got;   // per read in queue order; "-" when still waiting
};

class ShellPageReads : public ShellPageIo, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ShellPageReads, ReadsGetWhatIsAvailable) {
    const ReadCase& c = GetParam();
    showFocusedPage();
    console.rawMode = c.raw ? 1 : 0;
    // Sized in full before the first read is queued: the console's list and the packets hold
    // addresses inside these elements, which a growing vector would move.
    std::vector<Read> reads(c.readsBefore.size() + c.readsAfter.size());
    size_t next = 0;
    for (LONG length : c.readsBefore) queueRead(reads[next++], length);
    ASSERT_TRUE(driver.typeTerminal(terminal, c.typed));
    for (LONG length : c.readsAfter) queueRead(reads[next++], length);

    std::vector<std::string> got;
    for (const Read& r : reads) got.push_back(r.packet.dp_Res1 == -7 ? "-" : r.got());
    EXPECT_EQ(got, c.got);
    // The waiting ones are answered with end of file when the page goes.
    disposeTree();
    // Reads answered earlier keep their byte count and the waiting ones now have 0, so none is
    // left at -7.
    for (const Read& r : reads) EXPECT_GE(r.packet.dp_Res1, 0);
}

// In the first case Return makes "abc\r" the 4 bytes "abc\n": the read of 2 gets "ab", the read of
// 100 stops at the line end with "c\n", and the third finds nothing. A raw read is content with
// less than it asked for, as the last case shows with 2 bytes of 3.
const ReadCase readCases[] = {
    {"CookedLineInParts", false, {}, "abc\r", {2, 100, 100}, {"ab", "c\n", "-"}},
    {"CookedLineWithoutReturnWaits", false, {10}, "abc", {}, {"-"}},
    {"TwoReadsTwoLinesInOneCall", false, {100, 100}, "one\rtwo\r", {}, {"one\n", "two\n"}},
    {"CookedReadOfZeroBytes", false, {}, "x\r", {0, 5}, {"", "x\n"}},
    {"RawInParts", true, {}, "0123456789", {4, 6}, {"0123", "456789"}},
    {"RawReadWaitingForInput", true, {3}, "ab", {}, {"ab"}},
};

INSTANTIATE_TEST_SUITE_P(Reads, ShellPageReads, ::testing::ValuesIn(readCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(ShellPageIo, AWaitIsAnsweredAtOnceWhenAnythingIsBuffered) {
    showFocusedPage();
    typeKeys("ab");
    WaitChar wait;
    // No Return was typed, so a cooked read would still wait here, but two buffered bytes are
    // enough for a WAIT_CHAR.
    waitChar(wait, 1000000);
    EXPECT_EQ(wait.packet.dp_Res1, DOSTRUE);
    EXPECT_EQ(wait.packet.dp_Res2, 1);
    EXPECT_EQ(replied(), std::vector<LinkMessage*>{&wait.message});
    EXPECT_TRUE(IsListEmpty(&console.pendingWaits));
}

// In raw mode a key answers a waiting wait; in cooked mode a whole line
// does (the reads' answer), not a key alone.
TEST_F(ShellPageIo, AWaitIsAnsweredOnceByInputAndItsTimerComesBackAborted) {
    showFocusedPage();
    for (LONG raw : {1, 0}) {
        console.rawMode = raw;
        DoMethod(page, MUIM_Page_Reset);
        WaitChar wait;
        waitChar(wait, 60000000);
        EXPECT_EQ(wait.packet.dp_Res1, -7) << "nothing buffered: it waits";
        ASSERT_FALSE(IsListEmpty(&console.pendingWaits));
        // Fetched while the wait is pending, because the request is checked again after the page
        // has answered it.
        auto* request = WaitCharRequest_FromNode(reinterpret_cast<MinNode*>(console.pendingWaits.lh_Head));
        EXPECT_EQ(request->message, &wait.message);
        EXPECT_EQ(request->kind, 0u);
        EXPECT_EQ(request->console, &console);

        typeKeys("x");
        if (!raw) {
            EXPECT_EQ(wait.packet.dp_Res1, -7) << "a line is still being typed";
            typeKeys("\n");
        }
        EXPECT_EQ(wait.packet.dp_Res1, DOSTRUE) << "raw " << raw;
        EXPECT_EQ(wait.packet.dp_Res2, 1);
        // The cleared message marks the wait as answered, so the returning timer request has
        // nothing left to reply to.
        EXPECT_EQ(request->message, nullptr);
        // WaitIO takes the aborted request off the timer port; it must be off before it is given
        // back on the next line.
        EXPECT_EQ(WaitIO(&request->timer.tr_node), IOERR_ABORTED) << "back on the timer port";
        ShellService_PutTimerRequest(request, &service);
        typeKeys("y\n");
        EXPECT_EQ(replied(), std::vector<LinkMessage*>{&wait.message}) << "answered once";
        Read drain;
        queueRead(drain, 100);
        // Takes the replies off the port before wait and drain, which are local to this pass, go
        // out of scope.
        replied();
    }
}

TEST_F(ShellPageIo, AWaitWithoutATimerRequestFails) {
    showFocusedPage();
    // Set after the page is shown, so that the failure meets the request made for this wait. The
    // caller gets an error at once instead of waiting without a timeout.
    standin::failNext(standin::Failure::IORequest);
    WaitChar wait;
    waitChar(wait, 1000);
    EXPECT_EQ(wait.packet.dp_Res1, DOSFALSE);
    EXPECT_EQ(wait.packet.dp_Res2, ERROR_NO_FREE_STORE);
    EXPECT_EQ(replied().size(), 1u);
}

TEST_F(ShellPageIo, TheModeSwitchTurnsLineEnds) {
    showFocusedPage();
    typeKeys("a\nb\n");
    console.rawMode = 1;
    DoMethod(page, MUIM_Page_ModeChanged);
    // Input typed before the switch stays buffered and keeps its length; only the line ends
    // change, and switching back restores them.
    EXPECT_EQ(line(), "a\rb\r");
    EXPECT_EQ(inspector.get(terminal, MUIA_Terminal_Cooked), 0u);
    console.rawMode = 0;
    DoMethod(page, MUIM_Page_ModeChanged);
    EXPECT_EQ(line(), "a\nb\n");
    EXPECT_EQ(inspector.get(terminal, MUIA_Terminal_Cooked), 1u);
}

TEST_F(ShellPageIo, OutputHeldWhileALineIsTypedIsShownInOrderAfterReturn) {
    showFocusedPage();
    console.page = page;  // as the service keeps it
    typeKeys("ls");
    // The first typed characters hold the output, so that it does not break into the line being
    // edited.
    ASSERT_EQ(console.outputHeld, 1);
    HeldWrite first("one\n"), second("two\n");
    hold(first);
    hold(second);
    typeKeys("x");
    EXPECT_TRUE(repliedWrites().empty()) << "still typing";
    // Marks the log before Return, whose own echo comes ahead of the held text; hence the search
    // below instead of an exact comparison.
    const size_t before = screen().writeLog().size();
    typeKeys("\n");
    EXPECT_EQ(console.outputHeld, 0);
    EXPECT_EQ(repliedWrites(), (std::vector<std::string>{"one\n:4", "two\n:4"}));
    EXPECT_NE(writtenSince(before).find("one\ntwo\n"), std::string::npos) << writtenSince(before);
    EXPECT_TRUE(IsListEmpty(&console.heldWrites));
}

TEST_F(ShellPageIo, DisposalAnswersEveryRequest) {
    showFocusedPage();
    Read read;
    queueRead(read, 10);
    WaitChar wait;
    waitChar(wait, 60000000);
    HeldWrite held("unseen");
    hold(held);
    const size_t writes = screen().writeLog().size();
    ASSERT_EQ(writes, 0u);

    disposeTree();
    // The write is answered with its full length of 6, so the writer sees it as done although the
    // page is gone.
    EXPECT_EQ(repliedWrites(), std::vector<std::string>{"unseen:6"});
    EXPECT_EQ(read.packet.dp_Res1, 0) << "end of file";
    EXPECT_EQ(wait.packet.dp_Res1, DOSTRUE);
    EXPECT_EQ(wait.packet.dp_Res2, 1);
    EXPECT_EQ(replied(), (std::vector<LinkMessage*>{&read.message, &wait.message}));
}

TEST_F(ShellPageIo, DisposalKeepsReadsAndWritesWhenAsked) {
    showFocusedPage();
    Read read;
    queueRead(read, 10);
    HeldWrite held("kept");
    hold(held);
    SetAttrs(page, MUIA_Page_KeepIoOnDispose, TRUE, TAG_DONE);
    disposeTree();
    EXPECT_TRUE(repliedWrites().empty());
    EXPECT_TRUE(replied().empty());
    EXPECT_EQ(read.packet.dp_Res1, -7);
    // Both requests are still linked in the console's lists but live in this function, so the
    // lists are emptied before it returns.
    NewList(&console.pendingReads);
    NewList(&console.heldWrites);
}

TEST_F(ShellPageIo, ResetShowsHeldWritesAndEndsReadsAndWaits) {
    showFocusedPage();
    typeKeys("partial");
    Read read;
    queueRead(read, 10);
    HeldWrite held("shown");
    hold(held);
    DoMethod(page, MUIM_Page_Reset);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(repliedWrites(), std::vector<std::string>{"shown:5"});
    EXPECT_EQ(read.packet.dp_Res1, 0);
    WaitChar wait;
    // Queued after the first Reset has emptied the line; with "partial" still buffered it would
    // have been answered at once.
    waitChar(wait, 60000000);
    DoMethod(page, MUIM_Page_Reset);
    // Reset ends a wait as if no character had come, while disposal answers DOSTRUE with 1.
    EXPECT_EQ(wait.packet.dp_Res1, DOSFALSE);
    EXPECT_EQ(wait.packet.dp_Res2, 0);
    EXPECT_EQ(replied(), (std::vector<LinkMessage*>{&read.message, &wait.message}));
}

TEST_F(ShellPageIo, ResetOfAKeptPageWithoutHandlesSendsPageClosed) {
    showFocusedPage();
    console.keepPage = 1;
    console.openCount = 0;
    console.replyPort = CreateMsgPort();
    console.msgPool = CreatePool(MEMF_CLEAR | MEMF_SEM_PROTECTED, 360, 360);
    Read read;
    queueRead(read, 10);
    DoMethod(page, MUIM_Page_Reset);
    auto* closed = reinterpret_cast<LinkMessage*>(GetMsg(console.replyPort));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->command, LINK_PAGE_CLOSED);
    EXPECT_EQ(closed->console, &console);
    EXPECT_EQ(closed->message.mn_ReplyPort, nullptr);
    EXPECT_EQ(read.packet.dp_Res1, -7) << "nothing else is done";
    // The message has no reply port, so it does not go back to the page: whoever receives it
    // returns it to the pool.
    FreePooled(console.msgPool, closed, sizeof(LinkMessage));

    standin::failNext(standin::Failure::Allocation);
    DoMethod(page, MUIM_Page_Reset);
    EXPECT_EQ(GetMsg(console.replyPort), nullptr) << "no message when none can be made";
    // The read is still queued and the console still refers to the pool and port, so the page goes
    // before they do.
    disposeTree();
    DeletePool(console.msgPool);
    DeleteMsgPort(console.replyPort);
}

// Size changes reach the writer through the Unix emulation's semaphore.
class ShellPageSize : public ShellPageIo {
protected:
    void SetUp() override {
        ShellPageIo::SetUp();
        standin::ixemul::publish();
    }
    void TearDown() override {
        // The listener ended with the test body, so its port must be forgotten before the page is
        // taken down.
        console.writerPort = nullptr;
        standin::ixemul::withdraw();
        ShellPageIo::TearDown();
    }
};

TEST_F(ShellPageSize, ColumnsAndRowsEachSignalTheWriterOnce) {
    showFocusedPage();
    SignalListener writer;
    console.writerPort = writer.port();
    ASSERT_TRUE(driver.resizeTerminal(terminal, 100, 24));
    // Signals are bits, and two quick ones can merge into one wake-up, so the first is awaited
    // before the next resize. The reports count at the end is taken from the stored sizes instead.
    ASSERT_EQ(writer.waitForSizes(1), 1);
    EXPECT_EQ(writer.lastColumns.load(), 100);
    EXPECT_EQ(writer.lastRows.load(), 24);
    ASSERT_TRUE(driver.resizeTerminal(terminal, 100, 30));
    ASSERT_EQ(writer.waitForSizes(2), 2);
    EXPECT_EQ(writer.lastRows.load(), 30);
    EXPECT_EQ(standin::ixemul::storedSize(&writer.process->pr_Task).reports, 2u);
}

TEST_F(ShellPageSize, NoWriterAnEndedWriterOrNoSemaphoreSendNothing) {
    showFocusedPage();
    ASSERT_TRUE(driver.resizeTerminal(terminal, 90, 24));  // no writer yet

    SignalListener writer;
    console.writerPort = writer.port();
    standin::ixemul::withdraw();
    ASSERT_TRUE(driver.resizeTerminal(terminal, 91, 24));
    // Nothing is expected, so this waits the full second before it finds the count still at 0.
    EXPECT_EQ(writer.waitForSizes(1), 0);

    standin::ixemul::publish();
    // Taken before stop(), which clears writer.process. The console keeps its pointer to the ended
    // writer's port, and the semaphore is back, so the ended task is the one reason left to send
    // nothing.
    Task* task = &writer.process->pr_Task;
    writer.stop();
    ASSERT_TRUE(driver.resizeTerminal(terminal, 92, 24));
    EXPECT_EQ(standin::ixemul::storedSize(task).reports, 0u);
}

TEST_F(ShellPageSize, TheFunctionIgnoresOtherSignalsAndCallsOutsideANotification) {
    showFocusedPage();
    SignalListener writer;
    auto* semaphore = reinterpret_cast<IxemulSemaphore*>(FindSemaphore(IXEMUL_SEMAPHORE_NAME));
    ASSERT_NE(semaphore, nullptr);
    // Calls the published function directly: first with a signal other than the resize one, then
    // with the right one but no resize under way. Neither may reach the writer.
    semaphore->postSignal(&writer.process->pr_Task, 2);
    semaphore->postSignal(&writer.process->pr_Task, IXEMUL_SIGWINCH);  // no gadget notifying
    EXPECT_EQ(writer.waitForSizes(1), 0);
}

}  // namespace
