/*
 * Drives the packet loop with dos packets, sent directly or through dos calls, and checks both
 * sides of it: the replies at the caller's port and the link messages the fake service records.
 * Holding a synchronous message stops the loop at a known point, so packets queue up and their
 * batching and order become predictable. A console asks for its page with the first packet that
 * needs one and gives it up after the last close, unless keepPage is set. Command lists are
 * compared whole, so an extra message fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "ConsoleFixture.hpp"

#include "Handler.hpp"

#include <cstring>

namespace {

using PacketLoop = ConsoleFixture;
using Commands = std::vector<ULONG>;

TEST_F(PacketLoop, WritesOfOnePassGoInOneFlushAndAReadWaitsForThePage) {
    BPTR file = openConsole();
    // The first write's flush is held, so the next writes and the read queue
    // up behind it and arrive in one pass.
    service->holdNext(LINK_FLUSH_WRITES);
    DosPacket* first = sendWrite(file, "zero");
    // The loop now sits in the synchronous flush. Sending the rest before this point could let
    // some of it join the first batch.
    ASSERT_TRUE(service->waitForHeld());
    DosPacket* writes[]{sendWrite(file, "one"), sendWrite(file, "two"), sendWrite(file, "three")};
    char buffer[16] = {};
    DosPacket* read = send(file, ACTION_READ, reinterpret_cast<SIPTR>(buffer), sizeof buffer);
    service->release();

    EXPECT_EQ(reply(), first);
    EXPECT_EQ(first->dp_Res1, 4);
    for (DosPacket* w : writes) {
        EXPECT_EQ(reply(), w) << "answered in order";
        // dp_Arg3 is the length asked for, so the replies report 3, 3 and 5 bytes, each write in
        // full although they shared one flush.
        EXPECT_EQ(w->dp_Res1, w->dp_Arg3);
        EXPECT_EQ(w->dp_Res2, 0);
    }
    EXPECT_EQ(reply(50), nullptr) << "the read waits for input";
    std::vector<std::vector<std::string>> flushes;
    for (const LinkRecord& r : service->records())
        if (r.command == LINK_FLUSH_WRITES) flushes.push_back(r.writes);
    // Four writes make two flushes: the held one alone, then the three that queued behind it, in
    // the order sent.
    EXPECT_EQ(flushes, (std::vector<std::vector<std::string>>{{"zero"}, {"one", "two", "three"}}));

    ASSERT_TRUE(service->answerRead("typed"));
    ASSERT_EQ(reply(), read);
    EXPECT_EQ(read->dp_Res1, 5);
    EXPECT_STREQ(buffer, "typed");
    EXPECT_EQ(consoleOf(file)->readerPort, ownPort());
    EXPECT_EQ(Close(file), DOSTRUE);

    const std::vector<LinkRecord> records = service->records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].command, LINK_OPEN_PAGE);
    EXPECT_TRUE(records[0].synchronous);
    EXPECT_EQ(records[0].consoleId, 1);
    // The read was sent last but reaches the service before the second flush: it is passed on as
    // the loop meets it, while the writes are gathered and flushed together afterwards.
    EXPECT_EQ(records[2].command, LINK_READ);
    EXPECT_FALSE(records[2].synchronous) << "reads travel asynchronously";
    EXPECT_EQ(records[2].argument, reinterpret_cast<IPTR>(read));
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_READ, LINK_FLUSH_WRITES,
                                             LINK_CLOSE_PAGE, LINK_RELEASE}))
        << "one page however many packets";
    // Replied packets belong to the test again. The flushes and the read have been answered by
    // now, so nothing else uses them.
    for (DosPacket* p : {first, writes[0], writes[1], writes[2], read}) freePacket(p);
}

TEST_F(PacketLoop, WritesParkedByThePageAreAnsweredOnlyWhenShown) {
    BPTR file = openConsole();
    service->parkWrites = true;
    DosPacket* write = sendWrite(file, "later");
    // The two messages are LINK_OPEN_PAGE and LINK_FLUSH_WRITES. Waiting for the second shows that
    // the write has reached the service, so the silence checked next is not mere delay.
    ASSERT_TRUE(waitUntil([&] { return service->commands().size() == 2; }));
    EXPECT_EQ(reply(50), nullptr) << "a line is being typed";
    // The handler does not reply to a parked write; the answer comes from here, with the whole
    // length, 5.
    service->showParkedWrites();
    EXPECT_EQ(reply(), write);
    EXPECT_EQ(write->dp_Res1, 5);
    freePacket(write);
    EXPECT_EQ(Close(file), DOSTRUE);
}

TEST_F(PacketLoop, ScreenModeDiskInfoChangeSignalAndOtherPackets) {
    BPTR file = openConsole();
    // Going back to 0 after 1 shows that the mode can be left again as well as entered.
    for (LONG mode : {0, 1, 0}) {
        ASSERT_EQ(SetMode(file, mode), DOSTRUE);
        InfoData info;
        // The pattern makes a field that the handler fails to write stand out, as the whole
        // structure must equal one that is zero but for the disk type.
        std::memset(&info, 0xab, sizeof info);
        ASSERT_EQ(Info(file, &info), DOSTRUE);
        InfoData expected{};
        expected.id_DiskType = mode ? ID_RAWCON_DISK : ID_CON_DISK;
        EXPECT_EQ(std::memcmp(&info, &expected, sizeof info), 0) << "mode " << mode;
    }
    std::vector<IPTR> modes;
    for (const LinkRecord& r : service->records())
        if (r.command == LINK_SET_MODE) modes.push_back(r.argument);
    EXPECT_EQ(modes, (std::vector<IPTR>{0, 1, 0}));

    // A reader that tells its terminal's NOFLSH and job keys with the mode:
    // the page reads them from the console; a plain SetMode tells none.
    ConsoleUnit* unit = consoleOf(file);
    // A key is stored as given if it fits a character: 0x1a, 0x1c and 0x18 are kept. 0x100 and -1
    // lie outside that range and become 0, which stands for no such key.
    const struct {
        SIPTR keep, suspend, quit;
        LONG keptInput, suspendKey, quitKey;
    } told[]{{1, 0x1a, 0x1c, 1, 0x1a, 0x1c}, {0, 0x100, -1, 0, 0, 0}, {0, 0x18, 0, 0, 0x18, 0}};
    for (const auto& t : told) {
        EXPECT_EQ(DoPkt(handleOf(file)->fh_Type, ACTION_SCREEN_MODE, 0, t.keep, t.suspend, t.quit, 0), DOSTRUE);
        EXPECT_EQ(unit->keepInputOnBreak.load(), t.keptInput);
        EXPECT_EQ(unit->suspendCharacter.load(), t.suspendKey) << t.suspend;
        EXPECT_EQ(unit->quitCharacter.load(), t.quitKey) << t.quit;
    }
    // The last row left 0x18 as the suspend key, so a 0 afterwards shows that a plain SetMode
    // clears it.
    ASSERT_EQ(SetMode(file, 0), DOSTRUE);
    EXPECT_EQ(unit->suspendCharacter.load(), 0);
    EXPECT_EQ(unit->quitCharacter.load(), 0);

    // The reader port changes only when a new one is given.
    MsgPort* other = CreateMsgPort();
    // The rows build on each other. The port in force before the packet comes back in dp_Res2, so
    // a null port merely asks; the third row must therefore still find the port that the second
    // one set.
    const struct {
        MsgPort* given;
        MsgPort* previous;
        MsgPort* after;
    } signals[]{{nullptr, ownPort(), ownPort()}, {other, ownPort(), other}, {nullptr, other, other}};
    for (const auto& s : signals) {
        DosPacket* packet = send(file, ACTION_CHANGE_SIGNAL, reinterpret_cast<SIPTR>(s.given));
        ASSERT_EQ(reply(), packet);
        EXPECT_EQ(packet->dp_Res1, DOSTRUE);
        EXPECT_EQ(packet->dp_Res2, reinterpret_cast<SIPTR>(s.previous));
        EXPECT_EQ(consoleOf(file)->readerPort, s.after);
        freePacket(packet);
    }
    DeleteMsgPort(other);

    // ACTION_IS_FILESYSTEM is a question the handler knows and answers with a plain no, hence no
    // error code. The others get the reply for unknown packets.
    const struct {
        LONG type;
        SIPTR res1, res2;
    } others[]{{ACTION_IS_FILESYSTEM, DOSFALSE, 0}, {ACTION_SEEK, DOSFALSE, ERROR_ACTION_NOT_KNOWN},
               {ACTION_EXAMINE_FH, DOSFALSE, ERROR_ACTION_NOT_KNOWN}, {4711, DOSFALSE, ERROR_ACTION_NOT_KNOWN}};
    for (const auto& o : others) {
        DosPacket* packet = send(file, o.type);
        ASSERT_EQ(reply(), packet);
        EXPECT_EQ(packet->dp_Res1, o.res1) << o.type;
        EXPECT_EQ(packet->dp_Res2, o.res2) << o.type;
        freePacket(packet);
    }
    EXPECT_EQ(Close(file), DOSTRUE);
}

TEST_F(PacketLoop, AWaitForACharacterIsAnsweredByThePage) {
    BPTR file = openConsole();
    DosPacket* wait = send(file, ACTION_WAIT_CHAR, 100000);
    ASSERT_TRUE(waitUntil([&] { return service->heldRequests() == 1; }));
    // While the service holds the message no reply may come: the handler passes the wait on and
    // does not answer it itself.
    EXPECT_EQ(reply(50), nullptr);
    ASSERT_TRUE(service->answerWait(DOSTRUE));
    ASSERT_EQ(reply(), wait);
    EXPECT_EQ(wait->dp_Res1, DOSTRUE);
    freePacket(wait);
    EXPECT_EQ(Close(file), DOSTRUE);
}

TEST_F(PacketLoop, ASecondOpenKeepsThePortsAndClosingOneOfTwoKeepsTheConsole) {
    BPTR file = openConsole();
    ConsoleUnit* console = consoleOf(file);
    ASSERT_EQ(Write(file, "x", 1), 1);
    BPTR second = 0;
    MsgPort* otherPort = nullptr;
    // The second open comes from another process that has this console as its own, so "*" leads
    // back to the same record.
    inProcess([&] {
        otherPort = ownPort();
        second = Open("*", MODE_NEWFILE);
    }, handleOf(file)->fh_Type);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(consoleOf(second), console);
    EXPECT_EQ(console->openCount, 2);
    // Called outside that process, ownPort() is the test's port again: the second opener has not
    // replaced the first one's ports.
    EXPECT_EQ(console->readerPort, ownPort());
    EXPECT_EQ(console->writerPort, ownPort());
    inProcess([&] { EXPECT_EQ(Close(second), DOSTRUE); });
    EXPECT_EQ(console->openCount, 1);
    EXPECT_EQ(Write(file, "y", 1), 1) << "the console and its page are kept";
    // Neither LINK_CLOSE_PAGE nor LINK_RELEASE appears, and there is no second LINK_OPEN_PAGE: a
    // close that leaves a handle open sends nothing.
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_FLUSH_WRITES}));
    EXPECT_EQ(Close(file), DOSTRUE);
}

TEST_F(PacketLoop, TheLastCloseWithAReadOutstandingEndsPageConsoleAndProcess) {
    BPTR file = openConsole();
    char buffer[8];
    DosPacket* read = send(file, ACTION_READ, reinterpret_cast<SIPTR>(buffer), sizeof buffer);
    // Makes sure that the read is with the service and no longer in the packet queue when the
    // console closes.
    ASSERT_TRUE(waitUntil([&] { return service->heldRequests() == 1; }));
    EXPECT_EQ(Close(file), DOSTRUE);
    ASSERT_EQ(reply(), read) << "the page's answer reached the reader";
    // A result of 0 is end of file to the reader, so it is not left waiting for a page that is
    // gone.
    EXPECT_EQ(read->dp_Res1, 0);
    freePacket(read);
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_READ, LINK_CLOSE_PAGE, LINK_RELEASE}));
    EXPECT_TRUE(waitUntil([] { return FindTask("TESTSK") == nullptr; })) << "the handler process ended";
}

TEST_F(PacketLoop, WritesBeforeTheLastCloseAreShownBeforeThePageGoes) {
    BPTR file = openConsole();
    // This write opens the page and gets its own flush over with, so that the hold below catches
    // the flush of "b".
    ASSERT_EQ(Write(file, "a", 1), 1);
    service->holdNext(LINK_FLUSH_WRITES);
    DosPacket* write = sendWrite(file, "b");
    ASSERT_TRUE(service->waitForHeld());
    DosPacket* last = sendWrite(file, "c");
    // Both "c" and the close queue up behind the held flush and are there together when the loop
    // resumes. The gathered write must go out before the close is acted on.
    DosPacket* end = send(file, ACTION_END);
    service->release();
    for (DosPacket* p : {write, last, end}) {
        EXPECT_EQ(reply(), p);
        EXPECT_EQ(p->dp_Res1, p == end ? DOSTRUE : 1);
        freePacket(p);
    }
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_FLUSH_WRITES,
                                             LINK_FLUSH_WRITES, LINK_CLOSE_PAGE, LINK_RELEASE}));
    // Index 3 follows the page opening and the flushes of "a" and "b"; "c" travels alone in the
    // third flush.
    EXPECT_EQ(service->records()[3].writes, std::vector<std::string>{"c"});
}

TEST_F(PacketLoop, ARefusedPageCostsTheConsoleItsApplicationForGood) {
    service->openPageResult = 0;
    BPTR file = openConsole();
    char buffer[4];
    EXPECT_EQ(Write(file, "x", 1), -1);
    // The second write fails without another attempt: the command list at the end holds a single
    // LINK_OPEN_PAGE.
    EXPECT_EQ(Write(file, "x", 1), -1);
    EXPECT_EQ(Read(file, buffer, sizeof buffer), -1);
    EXPECT_EQ(WaitForChar(file, 1000), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_NO_FREE_STORE);
    EXPECT_EQ(SetMode(file, 1), DOSFALSE);
    // Names beginning with CONSOLE: are resolved through the caller's console task, so it points
    // at this console for one open and is cleared again.
    SetConsoleTask(handleOf(file)->fh_Type);
    EXPECT_EQ(Open("CONSOLE:NEWPAGE", MODE_NEWFILE), 0u) << "special names need a page";
    SetConsoleTask(nullptr);
    InfoData info{};
    EXPECT_EQ(Info(file, &info), DOSTRUE);
    // Info needs no page and still succeeds. It reports the cooked type, because the SetMode to 1
    // above failed and changed nothing.
    EXPECT_EQ(info.id_DiskType, ID_CON_DISK);
    EXPECT_EQ(consoleOf(file)->appPort, nullptr);
    // The number is used up by the attempt, although the page was refused.
    EXPECT_EQ(consoleOf(file)->consoleId, 1);
    EXPECT_EQ(Close(file), DOSTRUE);
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_RELEASE}));
}

TEST_F(PacketLoop, LinkMessagesThatCannotBeAllocatedFailTheirPackets) {
    BPTR file = openConsole();
    ASSERT_EQ(Write(file, "x", 1), 1);
    char buffer[4];
    // The caller's packet is the first allocation, the link message the second.
    const struct {
        const char* what;
        std::function<LONG()> call;
        LONG result, error;
    } cases[]{
        {"read", [&] { return Read(file, buffer, sizeof buffer); }, -1, 0},
        {"wait", [&] { return WaitForChar(file, 1000); }, DOSFALSE, ERROR_NO_FREE_STORE},
        {"mode", [&] { return SetMode(file, 1); }, DOSFALSE, ERROR_NO_FREE_STORE},
        {"write", [&] { return Write(file, "y", 1); }, -1, ERROR_NO_FREE_STORE},
    };
    for (const auto& c : cases) {
        standin::failNext(standin::Failure::Allocation, 1, 1);
        // Clears the code left by the round before, which could otherwise pass for the expected
        // one.
        SetIoErr(0);
        EXPECT_EQ(c.call(), c.result) << c.what;
        if (c.error) {
            EXPECT_EQ(IoErr(), c.error) << c.what;
        }
        standin::resetFailures();
    }
    EXPECT_EQ(Write(file, "z", 1), 1) << "the console goes on";
    EXPECT_EQ(Close(file), DOSTRUE);
    std::vector<std::vector<std::string>> flushes;
    for (const LinkRecord& r : service->records())
        if (r.command == LINK_FLUSH_WRITES) flushes.push_back(r.writes);
    // "y" is missing: a write whose flush message could not be made is failed to its caller and
    // not kept for the next flush.
    EXPECT_EQ(flushes, (std::vector<std::vector<std::string>>{{"x"}, {"z"}}));
}

TEST_F(PacketLoop, SpecialNamesStartFurtherConsolesOfTheDevice) {
    BPTR first = openConsole();
    ConsoleUnit* console = consoleOf(first);
    ASSERT_EQ(Write(first, "1", 1), 1);
    // The special names below are opened relative to this console, whose port the new page takes
    // over.
    SetConsoleTask(handleOf(first)->fh_Type);

    BPTR page = Open("console:newpage", MODE_NEWFILE);
    ASSERT_NE(page, 0u);
    ConsoleUnit* pageConsole = consoleOf(page);
    EXPECT_NE(pageConsole, console);
    EXPECT_EQ(handleOf(page)->fh_Type, pageConsole->packetPort) << "the handle ends at the further console";
    EXPECT_EQ(pageConsole->appPort, service->port());
    EXPECT_EQ(console->openCount, 1) << "the forwarding console counts no handle";
    ASSERT_EQ(Write(page, "2", 1), 1);
    // The new console takes its own reference to the port before it opens a page, and the message
    // is already recorded under the new console. Its LINK_RELEASE at the close balances it.
    EXPECT_EQ(service->commands(pageConsole), (Commands{LINK_ADD_REF, LINK_OPEN_PAGE, LINK_FLUSH_WRITES}));
    EXPECT_EQ(pageConsole->consoleId, 2);

    // The special name must match as a whole, though not by case. One letter more makes it an
    // ordinary open, which adds a handle to the current console.
    BPTR ordinary = Open("CONSOLE:NEWPAGEX", MODE_OLDFILE);
    ASSERT_NE(ordinary, 0u);
    EXPECT_EQ(consoleOf(ordinary), console);
    EXPECT_EQ(console->openCount, 2);

    BPTR window = Open("CONSOLE:NEWWINDOW", MODE_NEWFILE);
    SetConsoleTask(nullptr);
    ASSERT_NE(window, 0u);
    ConsoleUnit* windowConsole = consoleOf(window);
    EXPECT_NE(windowConsole, console);
    EXPECT_NE(windowConsole, pageConsole);
    // Unlike a new page, a new window starts without an application port, so the calls below fail
    // as they do after a refused page.
    EXPECT_EQ(windowConsole->appPort, nullptr);
    char buffer[4];
    EXPECT_EQ(Write(window, "3", 1), -1);
    EXPECT_EQ(Read(window, buffer, sizeof buffer), -1);
    EXPECT_EQ(WaitForChar(window, 1000), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_NO_FREE_STORE);
    EXPECT_EQ(windowConsole->consoleId, 3) << "numbered at the first connect attempt, without a port";
    EXPECT_EQ(Close(window), DOSTRUE);
    // Without a port there is nobody to tell, so not even a LINK_RELEASE is sent when this console
    // closes.
    EXPECT_TRUE(service->commands(windowConsole).empty());

    EXPECT_EQ(Close(page), DOSTRUE);
    EXPECT_EQ(service->commands(pageConsole),
              (Commands{LINK_ADD_REF, LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_CLOSE_PAGE, LINK_RELEASE}));
    const std::vector<LinkRecord> records = service->records();
    for (const LinkRecord& r : records)
        if (r.command == LINK_ADD_REF) {
            EXPECT_EQ(r.consoleAppPort, service->port()) << "the first console's port";
        }
    EXPECT_EQ(Close(ordinary), DOSTRUE);
    EXPECT_EQ(Close(first), DOSTRUE);
    EXPECT_EQ(service->commands(console), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_CLOSE_PAGE,
                                                    LINK_RELEASE}));
}

}  // namespace

namespace {

// A page closed by the program: LINK_PAGE_CLOSED from the console's pool to
// its reply port.
void postPageClosed(ConsoleUnit* console) {
    // The message comes from the console's own pool and passes to the handler with PutMsg, so the
    // sender must neither free nor touch it afterwards.
    auto* message = static_cast<LinkMessage*>(AllocPooled(console->msgPool, sizeof(LinkMessage)));
    message->console = console;
    message->command = LINK_PAGE_CLOSED;
    // Comes last, because the handler may read the message as soon as it is put.
    PutMsg(console->replyPort, &message->message);
}

TEST_F(PacketLoop, AKeptPageOutlivesTheLastCloseUntilThePageIsClosed) {
    BPTR file = openConsole();
    ConsoleUnit* console = consoleOf(file);
    ASSERT_EQ(Write(file, "x", 1), 1);
    postPageClosed(console);  // handles are open: no effect
    ASSERT_EQ(Write(file, "y", 1), 1);
    // Set while a handle is still open, so that the last close already finds it.
    console->keepPage = 1;
    EXPECT_EQ(Close(file), DOSTRUE);
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_FLUSH_WRITES}));
    EXPECT_NE(FindTask("TESTSK"), nullptr) << "the console and its page are kept";
    // The same message that had no effect earlier now finds no open handle, and so it ends the
    // page, the console and the process.
    postPageClosed(console);
    EXPECT_TRUE(waitUntil([] { return FindTask("TESTSK") == nullptr; }));
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_FLUSH_WRITES, LINK_CLOSE_PAGE,
                                             LINK_RELEASE}));
}

TEST_F(PacketLoop, APostedMessageNamesItsPoolAndIsFreedByTheReceiver) {
    const std::vector<char> name{4, 'P', 'O', 'S', 'T', 0};
    // No console is open, so this call builds the block and holds its one use; posting needs just
    // the block and a port.
    HandlerGlobal* global = HandlerGlobal_Acquire(SysBase, DOSBase, reinterpret_cast<BSTR>(name.data()));
    ASSERT_NE(global, nullptr);
    const size_t blocks = standin::livePoolBlocks();
    EXPECT_EQ(Link_Post(LINK_NOP, 7, service->port(), global), 1);
    // Posting does not wait for the receiver, so the record is awaited before it is read.
    ASSERT_TRUE(service->waitForRecords(1));
    const LinkRecord record = service->records().at(0);
    EXPECT_EQ(record.command, LINK_NOP);
    EXPECT_EQ(record.argument, 7u);
    EXPECT_EQ(record.console, nullptr);
    EXPECT_FALSE(record.synchronous);
    EXPECT_EQ(standin::livePoolBlocks(), blocks) << "freed into the post pool";
    standin::failNext(standin::Failure::Allocation);
    // Link_Post reports a message it could not allocate with 0, against 1 for one that was sent.
    EXPECT_EQ(Link_Post(LINK_NOP, 0, service->port(), global), 0);
    HandlerGlobal_Release(global, SysBase);
}

}  // namespace
