/*
 * Sends DOS calls to the mounted test handler and checks what reaches its processes. Opening a
 * TESTDEV name starts a handler process, which gets a start-up packet first and then the open
 * itself; both are recorded in the shared control record, which tests read under its mutex. A test
 * sets the wanted answers in that record before it makes the call. Tests close their consoles,
 * because the fixture's TearDown waits until all started handlers have ended, and they take
 * expected errors out of the list, which must then be empty.
 */
#include <gtest/gtest.h>

#include "HandlerFixture.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

class HandlerProcess : public HandlerFixture {};

// A thread's task record is a process record that begins with its Task, so the cast gives access
// to pr_MsgPort, where the answers to the thread's packets arrive.
Process* self() { return reinterpret_cast<Process*>(FindTask(nullptr)); }

TEST_F(HandlerProcess, EveryOpenStartsOneHandlerProcessWithTheStartupPacket) {
    mount("Startup = 42\nPriority = 3\n");
    // The differing case shows that the device is found without regard to it, while the handler
    // still receives the name as it was typed. Each mode has a packet type of its own.
    const struct { const char* name; LONG mode; LONG action; } opens[]{
        {"TESTDEV:one", MODE_OLDFILE, ACTION_FINDINPUT},
        {"testdev:two", MODE_NEWFILE, ACTION_FINDOUTPUT},
        {"TestDev:three", MODE_READWRITE, ACTION_FINDUPDATE},
    };
    std::vector<BPTR> files;
    for (const auto& o : opens) {
        files.push_back(Open(o.name, o.mode));
        ASSERT_NE(files.back(), 0u) << o.name;
        // With a task in the node, the next open could go to the running handler instead of
        // starting another.
        EXPECT_EQ(device()->dol_Task, nullptr) << "the device never gets a task";
    }
    EXPECT_EQ(handler.started, 3);
    EXPECT_NE(handleOf(files[0])->fh_Type, handleOf(files[1])->fh_Type) << "a console of its own for each";
    {
        // The handler processes write to this record as well. The lock ends with the block, before
        // the closes below send further packets.
        std::lock_guard lock(handler.mutex);
        for (size_t i = 0; i < 3; ++i) {
            const TestStartup& s = handler.startups.at(i);
            EXPECT_EQ(s.name, opens[i].name) << "Arg1: the whole name";
            EXPECT_TRUE(s.nulTerminated);
            EXPECT_EQ(s.startup, 42);
            EXPECT_EQ(s.node, device());
            // Zero marks an ordinary start-up; a forwarded one carries TestForwardTag.
            EXPECT_EQ(s.tag, 0);
            EXPECT_EQ(s.processName, "TESTDEV");
            EXPECT_FALSE(s.hasCli);
            EXPECT_EQ(s.currentDir, 0u);
            EXPECT_EQ(s.input, 0u);
            EXPECT_EQ(s.output, 0u);
            EXPECT_EQ(s.error, 0u);
            EXPECT_EQ(s.consoleTask, nullptr);
            EXPECT_EQ(s.priority, 3);
            EXPECT_GE(s.stackBytes, 256u * 1024) << "max(dn_StackSize, 256 KiB)";
        }
        for (size_t i = 0; i < 3; ++i) {
            // Start-up packets are recorded apart in startups, so packet i is the find packet of
            // open i.
            const TestPacket& p = handler.packets.at(i);
            EXPECT_EQ(p.type, opens[i].action);
            EXPECT_EQ(p.name, opens[i].name);
            // The handle is made before the handler is asked, and the same one is returned by
            // Open.
            EXPECT_EQ(p.arg1, static_cast<SIPTR>(files[i]));
            EXPECT_EQ(p.replyPort, &self()->pr_MsgPort);
        }
    }
    for (BPTR f : files) EXPECT_EQ(Close(f), DOSTRUE);
    EXPECT_TRUE(waitUntil([&] { return handler.ended == 3; }));
}

TEST_F(HandlerProcess, CallsOnTheHandleArePacketsToTheHandler) {
    mount();
    BPTR file = Open("TESTDEV:calls", MODE_OLDFILE);
    ASSERT_NE(file, 0u);
    // Read now because the handle is gone after Close. Later packets carry this value to name the
    // open file.
    const IPTR args = handleOf(file)->fh_Args;
    EXPECT_EQ(IsInteractive(file), DOSTRUE) << "the handler set fh_Port";

    EXPECT_EQ(Write(file, "hello", 5), 5);
    // The number in brackets tells which console wrote the text; this is the first.
    EXPECT_EQ(written(), "[1]hello");
    char buffer[16] = {};
    EXPECT_EQ(Read(file, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "typed");
    InfoData info{};
    EXPECT_EQ(Info(file, &info), DOSTRUE);
    EXPECT_EQ(info.id_DiskType, ID_CON_DISK);

    handler.answers = {{ACTION_WAIT_CHAR, DOSTRUE, 1}, {ACTION_SCREEN_MODE, DOSTRUE, 0}};
    EXPECT_EQ(WaitForChar(file, 1000), DOSTRUE);
    EXPECT_EQ(SetMode(file, 1), DOSTRUE);
    // Calls the handler does not know come back DOSFALSE with 209.
    EXPECT_EQ(Seek(file, 0, OFFSET_BEGINNING), -1);
    EXPECT_EQ(IoErr(), ERROR_ACTION_NOT_KNOWN);
    FileInfoBlock fib{};
    EXPECT_EQ(ExamineFH(file, &fib), DOSFALSE);
    EXPECT_EQ(IoErr(), ERROR_ACTION_NOT_KNOWN);
    EXPECT_EQ(IsFileSystem("TESTDEV:"), DOSFALSE);
    EXPECT_EQ(Close(file), DOSTRUE);

    // In the order of the calls above. Calls on the open file carry fh_Args, Info the plain
    // address of its buffer, and the other two their own number. IsInteractive and IsFileSystem
    // are absent, since they send the handler no packet.
    const struct { LONG type; SIPTR arg1; } expected[]{
        {ACTION_WRITE, static_cast<SIPTR>(args)}, {ACTION_READ, static_cast<SIPTR>(args)},
        {ACTION_DISK_INFO, reinterpret_cast<SIPTR>(&info)}, {ACTION_WAIT_CHAR, 1000}, {ACTION_SCREEN_MODE, 1},
        {ACTION_SEEK, static_cast<SIPTR>(args)}, {ACTION_EXAMINE_FH, static_cast<SIPTR>(args)},
        {ACTION_END, static_cast<SIPTR>(args)},
    };
    std::lock_guard lock(handler.mutex);
    // The one extra packet is the ACTION_FINDINPUT of the open, hence the index i + 1 below.
    ASSERT_EQ(handler.packets.size(), 1 + std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TestPacket& p = handler.packets[i + 1];
        EXPECT_EQ(p.type, expected[i].type) << i;
        EXPECT_EQ(p.arg1, expected[i].arg1) << i;
        EXPECT_EQ(p.replyPort, &self()->pr_MsgPort) << "the caller's pr_MsgPort answers";
    }
}

TEST_F(HandlerProcess, AStartupAnsweredDosFalseFailsTheOpenAndTheProcessEnds) {
    mount();
    handler.startupRes1 = DOSFALSE;
    // The second result of the start-up packet becomes the caller's IoErr.
    handler.startupRes2 = ERROR_REQUIRED_ARG_MISSING;
    EXPECT_EQ(Open("TESTDEV:PORT0", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_REQUIRED_ARG_MISSING);
    EXPECT_TRUE(waitUntil([] { return FindTask("TESTDEV") == nullptr; })) << "the process is gone";
    EXPECT_TRUE(packets(ACTION_FINDINPUT).empty()) << "no open after a failed start-up";
}

TEST_F(HandlerProcess, DismountKeepsLiveConsolesAndUnloadsAfterTheLast) {
    mount();
    BPTR live = Open("TESTDEV:live", MODE_OLDFILE);
    ASSERT_NE(live, 0u);
    ASSERT_EQ(run("assign TESTDEV: dismount"), 0);
    EXPECT_EQ(device(), nullptr);
    EXPECT_EQ(Open("TESTDEV:new", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_DEVICE_NOT_MOUNTED);
    EXPECT_EQ(Write(live, "still", 5), 5) << "the console still works";
    EXPECT_EQ(written(), "[1]still");
    // The live console still runs code from the library, so dismounting must not unload it.
    EXPECT_EQ(handler.unloads, 0);
    EXPECT_EQ(Close(live), DOSTRUE);
    // Close returns once its packet is answered, which is before the process has ended, so the
    // unload has to be waited for.
    EXPECT_TRUE(waitUntil([&] { return handler.unloads == 1; })) << "closed after its process ended";
    EXPECT_EQ(handler.started, 1);
}

TEST_F(HandlerProcess, AForwardedOpenEndsWithTheOtherConsolesPort) {
    mount();
    BPTR first = Open("TESTDEV:first", MODE_OLDFILE);
    ASSERT_NE(first, 0u);
    MsgPort* firstPort = handleOf(first)->fh_Type;
    // Sends the "console:" open to the first console. It is reset right after the open, so that no
    // later name goes there.
    SetConsoleTask(firstPort);
    BPTR page = Open("console:NEWPAGE", MODE_NEWFILE);
    SetConsoleTask(nullptr);
    ASSERT_NE(page, 0u);
    EXPECT_EQ(handler.started, 2) << "the handler started a further process from dn_SegList";
    // The request went to the first console's port, but the handle came back with the port of the
    // process started for it.
    EXPECT_NE(handleOf(page)->fh_Type, firstPort);
    EXPECT_EQ(Write(page, "x", 1), 1);
    EXPECT_EQ(written(), "[2]x") << "the handle talks to the further console";
    {
        std::lock_guard lock(handler.mutex);
        EXPECT_EQ(handler.startups.at(1).tag, TestForwardTag);
        EXPECT_EQ(handler.startups.at(1).processName, "TESTDEV");
        EXPECT_GE(handler.startups.at(1).stackBytes, 256u * 1024);
    }
    EXPECT_EQ(Close(page), DOSTRUE);
    EXPECT_EQ(Close(first), DOSTRUE);
}

TEST_F(HandlerProcess, CloseTakesItsOwnReplyAndLeavesPacketsInFlightInOrder) {
    mount();
    // An entry names a packet type and its results: type 5000 comes back with 100 in dp_Res1. Hold
    // keeps the packets in the handler until a later one arrives.
    handler.answers = {{5000, 100, 0, TestAnswerMode::Hold}};
    BPTR file = Open("TESTDEV:x", MODE_OLDFILE);
    ASSERT_NE(file, 0u);
    DosPacket* sent[3];
    for (int i = 0; i < 3; ++i) {
        sent[i] = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
        sent[i]->dp_Type = 5000;
        sent[i]->dp_Arg1 = i;
        // The replies go to the same port that Close waits on, so they stand in front of its own
        // reply.
        SendPkt(sent[i], handleOf(file)->fh_Type, &self()->pr_MsgPort);
    }
    // The handler answers the three before the END: Close must find its own.
    EXPECT_EQ(Close(file), DOSTRUE);
    for (int i = 0; i < 3; ++i) {
        // Close has left the three replies queued, so WaitPkt finds them in the order sent.
        DosPacket* back = WaitPkt();
        EXPECT_EQ(back, sent[i]) << "in the order sent";
        EXPECT_EQ(back->dp_Res1, 100);
        FreeDosObject(DOS_STDPKT, back);
    }
}

TEST_F(HandlerProcess, ConsoleNamesGoToTheConsoleTask) {
    mount();
    SetConsoleTask(nullptr);
    EXPECT_EQ(Open("*", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    EXPECT_EQ(Open("CONSOLE:", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);

    BPTR console = Open("TESTDEV:c", MODE_OLDFILE);
    ASSERT_NE(console, 0u);
    SetConsoleTask(handleOf(console)->fh_Type);
    BPTR star = Open("*", MODE_NEWFILE);
    ASSERT_NE(star, 0u);
    // The find packet goes straight to the port of the console task, so the count stays at one.
    EXPECT_EQ(handler.started, 1) << "no start-up: an ordinary open of that console";
    EXPECT_EQ(packets(ACTION_FINDOUTPUT).at(0).name, "*");
    EXPECT_EQ(handleOf(star)->fh_Type, handleOf(console)->fh_Type);

    // BSTRs hold 255 characters.
    const std::string longest = "CONSOLE:" + std::string(247, 'x');
    // "CONSOLE:" has 8 characters and 8 + 247 = 255 just fits; one more is refused.
    BPTR fits = Open(longest.c_str(), MODE_OLDFILE);
    EXPECT_NE(fits, 0u);
    EXPECT_EQ(Open((longest + "x").c_str(), MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
    // 8 + 248 = 256 is too long here as well, and is refused before a process starts, as the count
    // below shows.
    EXPECT_EQ(Open(("TESTDEV:" + std::string(248, 'y')).c_str(), MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_INVALID_COMPONENT_NAME);
    EXPECT_EQ(handler.started, 1);
    // Cleared before the console closes, so this thread does not keep the port of a process that
    // has ended.
    SetConsoleTask(nullptr);
    Close(fits);
    Close(star);
    Close(console);
}

TEST_F(HandlerProcess, AnUnansweredPacketIsRecordedWhenItsHandlerEnds) {
    mount();
    // Drop makes the handler take the packet without ever replying.
    handler.answers = {{6000, 0, 0, TestAnswerMode::Drop}};
    BPTR file = Open("TESTDEV:x", MODE_OLDFILE);
    ASSERT_NE(file, 0u);
    auto* lost = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
    lost->dp_Type = 6000;
    SendPkt(lost, handleOf(file)->fh_Type, &self()->pr_MsgPort);
    EXPECT_EQ(Close(file), DOSTRUE);
    // The error is recorded when the process ends, not when the packet is dropped, so the list is
    // read only after that.
    EXPECT_TRUE(waitUntil([] { return FindTask("TESTDEV") == nullptr; }));
    EXPECT_TRUE(sim::expectError("packet-unanswered")) << sim::errorsText();
    // Without a reply the sender still has to free the packet, and may do so only when the handler
    // can no longer touch it.
    FreeDosObject(DOS_STDPKT, lost);
}

// Holds the child back until the message is in its port; it could otherwise end before PutMsg.
std::atomic<bool> mayEnd{false};
void endWithMessageQueued() {
    while (!mayEnd) Delay(1);
}

TEST_F(HandlerProcess, AProcessEndingWithMessagesInItsPortIsRecorded) {
    Process* child = CreateNewProcTags(NP_Entry, endWithMessageQueued, NP_Name, "queued", TAG_DONE);
    ASSERT_NE(child, nullptr);
    Message message{};
    PutMsg(&child->pr_MsgPort, &message);
    mayEnd = true;
    EXPECT_TRUE(waitUntil([] { return FindTask("queued") == nullptr; }));
    EXPECT_TRUE(sim::expectError("process-ended-with-messages")) << sim::errorsText();
}

TEST_F(HandlerProcess, TheProgramExitsWhileAHandlerSleeps) {
    // The exit under test would end the test program too, so it happens in a child process.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Ends the child by a signal if it hangs, even when the parent does not.
        alarm(20);
        mount();
        // A tick is a fiftieth of a second, so this makes 3000 ticks.
        handler.releaseDelayTicks = 50 * 60;  // a minute
        BPTR file = Open("TESTDEV:x", MODE_OLDFILE);
        // _exit skips the exit handlers, and its code tells the parent which step failed: 3 for
        // the open, 4 for the handler's end.
        if (!file) _exit(3);
        Close(file);
        if (!waitUntil([&] { return handler.ended == 1; })) _exit(4);
        // Unlike _exit, this runs the exit handlers and static destructors, which must not wait
        // for the sleeping thread.
        std::exit(0);  // the handler thread still sleeps in its delay
    }
    int status = 0;
    const bool ended = waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 5000);
    if (!ended) {
        // A hung child is killed and then collected, so none is left behind; WIFEXITED is then
        // false.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "exit hung";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
