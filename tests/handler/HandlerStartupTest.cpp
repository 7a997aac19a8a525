/*
 * Checks how the handler starts and how a start fails: which open names it takes, what a new
 * console record holds, what an injected failure returns and leaves, whether the installed mount
 * file works, and which symbols the library offers. The console tests open names through dos with
 * the fake service owning the port, and compare resource counts from before an open with those
 * after the handler has cleaned up. The library test needs no console and loads the built handler
 * directly.
 */
#include <gtest/gtest.h>

#include "ConsoleFixture.hpp"

#include <dlfcn.h>

namespace {

using HandlerStartup = ConsoleFixture;
using Commands = std::vector<ULONG>;

TEST_F(HandlerStartup, OpenNamesNeedALivePortAfterTheDevicePart) {
    const std::string lower = hexOf(service->port()), upper = hexOf(service->port(), true);
    // Gives well-formed digits of a port that did exist, so the refusal must come from looking for
    // a live port and not from parsing.
    MsgPort* stale = CreateMsgPort();
    const std::string staleHex = hexOf(stale);
    DeleteMsgPort(stale);
    // The digits end at the first character that is not one: "zz" or "/more" after a full address
    // is ignored, but "12zz" leaves 0x12, which is no live port. The device part matches in either
    // case. The last four names open, which accounts for the four LINK_RELEASE messages at the
    // end.
    const struct {
        std::string name;
        bool opens;
    } cases[]{
        {"TESTSK:", false},
        {"TESTSK:port" + lower, false},  // "PORT" is compared with case
        {"TESTSK:PORT0", false},
        {"TESTSK:PORT", false},
        {"TESTSK:PORT1234", false},
        {"TESTSK:PORT12zz", false},
        {"TESTSK:PORT" + staleHex, false},  // a port no longer alive
        {"TESTSK:PORTx" + lower, false},
        {"TESTSK:PORT" + lower, true},
        {"TESTSK:PORT" + upper, true},
        {"testsk:PORT" + lower + "zz", true},
        {"TESTSK:PORT" + lower + "/more", true},
    };
    for (const auto& c : cases) {
        const size_t portsBefore = standin::liveMessagePorts();
        BPTR file = Open(c.name.c_str(), MODE_OLDFILE);
        if (c.opens) {
            ASSERT_NE(file, 0u) << c.name;
            EXPECT_EQ(consoleOf(file)->appPort, service->port()) << c.name;
            EXPECT_EQ(Close(file), DOSTRUE);
        } else {
            EXPECT_EQ(file, 0u) << c.name;
            EXPECT_EQ(IoErr(), ERROR_REQUIRED_ARG_MISSING) << c.name;
        }
        // The process has to be gone before the block and the port count are looked at, or its own
        // ports would still be counted.
        EXPECT_TRUE(waitUntil([] { return FindTask("TESTSK") == nullptr; })) << c.name;
        EXPECT_EQ(block(), nullptr) << c.name << ": the shared block is released";
        EXPECT_EQ(standin::liveMessagePorts(), portsBefore) << c.name << ": nothing left behind";
    }
    // An open alone makes no page; each close gives the port up.
    EXPECT_EQ(service->commands(), Commands(4, LINK_RELEASE));
}

TEST_F(HandlerStartup, AnOpenedConsoleIsAnInteractiveHandleOnItsOwnRecord) {
    BPTR file = openConsole();
    ConsoleUnit* console = consoleOf(file);
    EXPECT_EQ(IsInteractive(file), DOSTRUE);
    // The handle carries the console's packet port, so later packets go straight to this console.
    EXPECT_EQ(handleOf(file)->fh_Type, console->packetPort);
    EXPECT_EQ(console->openCount, 1);
    EXPECT_EQ(console->readerPort, ownPort());
    EXPECT_EQ(console->writerPort, ownPort());
    EXPECT_EQ(console->consoleId, 0) << "numbered on the first connect";
    EXPECT_EQ(console->connected, 0);
    EXPECT_EQ(console->global, block());
    // The list stays locked while it is searched and the node compared, since entries may
    // otherwise come and go.
    DosList* list = LockDosList(LDF_DEVICES | LDF_READ);
    EXPECT_EQ(reinterpret_cast<DosList*>(console->deviceNode), FindDosEntry(list, "TESTSK", LDF_DEVICES));
    UnLockDosList(LDF_DEVICES | LDF_READ);
    EXPECT_EQ(Close(file), DOSTRUE);
}

TEST_F(HandlerStartup, FailuresAtTheStartAnswerTheOpenAndLeaveNothingBehind) {
    // A first console keeps the shared block, so the failures below hit the
    // console record and its parts.
    BPTR first = openConsole();
    // The entries rely on the order in which the handler asks: the reply port is its first port
    // and the packet port its second. Changing that order makes the labels wrong.
    const struct {
        const char* what;
        std::function<void()> inject;
        LONG error;
    } cases[]{
        // The opener's start-up packet is the first allocation, the record the second.
        {"console record", [] { standin::failNext(standin::Failure::Allocation, 1, 1); }, ERROR_NOT_IMPLEMENTED},
        {"reply port", [] { standin::failNext(standin::Failure::Port); }, ERROR_NOT_IMPLEMENTED},
        {"packet port", [] { standin::failNext(standin::Failure::Port, 1, 1); }, ERROR_NOT_IMPLEMENTED},
        {"message pool", [] { standin::failNext(standin::Failure::Pool); }, ERROR_NOT_IMPLEMENTED},
        {"dos.library", [] { standin::failLibraryOpen("dos.library"); }, ERROR_INVALID_RESIDENT_LIBRARY},
    };
    for (const auto& c : cases) {
        const size_t ports = standin::liveMessagePorts();
        const size_t pools = standin::livePools();
        // The shared block's pools live on through a failed start, so something left in them would
        // not show in the pool count; the block count catches it.
        const size_t poolBlocks = standin::livePoolBlocks();
        c.inject();
        EXPECT_EQ(Open(service->openName(device).c_str(), MODE_OLDFILE), 0u) << c.what;
        EXPECT_EQ(IoErr(), c.error) << c.what;
        standin::resetFailures();
        // The first console's use is the one that may remain; 1 shows that the failed start gave
        // its own back.
        EXPECT_TRUE(waitUntil([&] { return useCountOf(block()) == 1; })) << c.what;
        EXPECT_EQ(standin::liveMessagePorts(), ports) << c.what;
        EXPECT_EQ(standin::livePools(), pools) << c.what;
        EXPECT_EQ(standin::livePoolBlocks(), poolBlocks) << c.what;
    }
    EXPECT_EQ(Close(first), DOSTRUE);
}

TEST_F(HandlerStartup, TheInstalledMountFileMountsTheHandlerBesideTheProgram) {
    BPTR programDir = Lock(platformPathOf(QUILLMERE_PROGRAM_DIR).c_str(), SHARED_LOCK);
    ASSERT_NE(programDir, 0u);
    BPTR previous = CurrentDir(programDir);
    EXPECT_EQ(run("mount skelda/SKELDA"), 0) << dir.read(".output");
    // CurrentDir returns the lock it replaces, here programDir, so one line restores the old
    // directory and frees the lock.
    UnLock(CurrentDir(previous));

    BPTR file = Open(service->openName("SKELDA").c_str(), MODE_OLDFILE);
    ASSERT_NE(file, 0u) << IoErr();
    EXPECT_EQ(Write(file, "hi", 2), 2);
    EXPECT_EQ(Close(file), DOSTRUE);
    EXPECT_EQ(service->commands(), (Commands{LINK_OPEN_PAGE, LINK_FLUSH_WRITES, LINK_CLOSE_PAGE, LINK_RELEASE}));
    // The device is dismounted only after its process has ended.
    EXPECT_TRUE(waitUntil([] { return FindTask("SKELDA") == nullptr; }));
    EXPECT_EQ(run("assign SKELDA: dismount"), 0);
}

}  // namespace

namespace {

TEST(HandlerLibrary, ExportsItsEntryAndIdentificationOnly) {
    // RTLD_NOW resolves the functions while loading, so a missing one fails here and not at a
    // later call.
    void* library = dlopen(QUILLMERE_SKELDA_HANDLER, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "Handler_Main"), nullptr);
    const auto* id = static_cast<const char*>(dlsym(library, "Handler_IdString"));
    ASSERT_NE(id, nullptr);
    const std::string text = id;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("skelda-handler 51.2 (", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 3), ")\r\n");
    EXPECT_EQ(dlsym(library, "Handler_PacketLoop"), nullptr);
    EXPECT_EQ(dlsym(library, "_Z19Handler_PacketLoopP11ConsoleUnitP13HandlerGlobal"), nullptr);
    dlclose(library);
}

}  // namespace
