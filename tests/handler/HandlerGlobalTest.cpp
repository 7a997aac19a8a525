/*
 * Exercises the block that consoles of one device share: how it is found by its semaphore name,
 * counted, published when two starts race, refused when its build tag differs, and freed after the
 * last use. Some tests go through Open, Write and Close, so a handler process does the work; the
 * race test calls the HandlerGlobal functions itself. Pool and allocation counts taken beforehand
 * are the baseline for what may remain. The handler runs in a process of its own, so checks on
 * what it leaves behind wait with waitUntil.
 */
#include <gtest/gtest.h>

#include "ConsoleFixture.hpp"

#include <cstring>
#include <thread>
#include <vector>

#include "Handler.hpp"

namespace {

using SharedState = ConsoleFixture;

// The count goes into byte 0 and the text follows; the spare last byte stays zero as a terminator.
// "RACE" gives six bytes: 4, R, A, C, E, 0. A single count byte limits the text to 255 characters.
std::vector<char> bstrOf(const std::string& text) {
    std::vector<char> bstr(text.size() + 2, 0);
    bstr[0] = static_cast<char>(static_cast<unsigned char>(text.size()));
    std::memcpy(bstr.data() + 1, text.data(), text.size());
    return bstr;
}

// The result points into the vector, so the vector must outlive the use of the name.
BSTR bstrAddress(const std::vector<char>& bstr) { return reinterpret_cast<BSTR>(bstr.data()); }

TEST_F(SharedState, ConsolesOfADeviceShareOneBlock) {
    BPTR first = openConsole();
    BPTR second = openConsole();
    HandlerGlobal* global = block();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(consoleOf(first)->global, global);
    EXPECT_EQ(consoleOf(second)->global, global);
    EXPECT_EQ(useCountOf(global), 2);
    EXPECT_STREQ(global->deviceName, "TESTSK");
    EXPECT_STREQ(global->semaphoreName, "skeldaTESTSK");
    EXPECT_EQ(global->sysBase, SysBase);
    EXPECT_NE(global->utilityBase, nullptr);
    EXPECT_NE(global->keymapBase, nullptr);
    EXPECT_NE(global->iffparseBase, nullptr);
    // memcmp over eight bytes takes in the last two, 0x33 and 0x02, without relying on a
    // terminator.
    EXPECT_EQ(std::memcmp(global->buildTag, "03.06.\x33\x02", 8), 0);
    EXPECT_EQ(Close(first), DOSTRUE);
    // The count is polled because the handler may still be giving up its use when Close returns.
    // The second handle keeps the block alive, so reading through the pointer stays valid.
    EXPECT_TRUE(waitUntil([&] { return useCountOf(global) == 1; }));
    EXPECT_EQ(Close(second), DOSTRUE);
}

TEST_F(SharedState, ARacingStartTakesThePublishedBlockAndDiscardsItsOwn) {
    const std::vector<char> name = bstrOf("RACE");
    const size_t pools = standin::livePools();
    const size_t allocations = standin::liveAllocations();
    HandlerGlobal* winner = HandlerGlobal_Create(SysBase, DOSBase, bstrAddress(name));
    HandlerGlobal* loser = HandlerGlobal_Create(SysBase, DOSBase, bstrAddress(name));
    ASSERT_NE(winner, nullptr);
    ASSERT_NE(loser, nullptr);
    EXPECT_EQ(FindSemaphore("skeldaRACE"), nullptr) << "not published yet";
    EXPECT_EQ(HandlerGlobal_Publish(winner), winner);
    // The second block finds the name taken: Publish returns the first one, adds a use to it and
    // frees the block passed in. From here on the loser pointer must not be followed.
    EXPECT_EQ(HandlerGlobal_Publish(loser), winner);
    EXPECT_EQ(winner->useCount, 2);
    // A block brings two pools and one allocation. Both blocks had them before the race; the
    // winner's alone remain, hence +2 and +1.
    EXPECT_EQ(standin::livePools(), pools + 2) << "the loser's pools are gone";
    EXPECT_EQ(standin::liveAllocations(), allocations + 1) << "and so is its block";
    EXPECT_EQ(HandlerGlobal_Acquire(SysBase, DOSBase, bstrAddress(name)), winner);
    EXPECT_EQ(winner->useCount, 3);
    // One use from the winner's start, one from the loser's and one from Acquire make three; the
    // third release removes the semaphore and frees the block.
    for (int i = 0; i < 3; ++i) HandlerGlobal_Release(winner, SysBase);
    EXPECT_EQ(FindSemaphore("skeldaRACE"), nullptr);
    EXPECT_EQ(standin::livePools(), pools);
    EXPECT_EQ(standin::liveAllocations(), allocations);
}

TEST_F(SharedState, ConsolesOpenedAtOnceShareOneBlock) {
    constexpr int Count = 4;
    std::vector<BPTR> files(Count);
    std::atomic<int> started{0};
    std::vector<Process*> openers;
    std::atomic<bool> go{false};
    for (int i = 0; i < Count; ++i)
        openers.push_back(standin::exec::startProcess("opener", [&, i] {
            // The openers spin until all have started, so that their opens overlap as far as
            // possible instead of running one after the other.
            ++started;
            while (!go) std::this_thread::yield();
            // Each opener writes just its own slot of a vector already at full size, so no lock is
            // needed.
            files[i] = Open(service->openName(device).c_str(), MODE_OLDFILE);
        }, false));
    ASSERT_TRUE(waitUntil([&] { return started == Count; }));
    go = true;
    // The name is found as long as one opener is left, so a null result means that every slot in
    // files has been written.
    ASSERT_TRUE(waitUntil([] { return FindTask("opener") == nullptr; }));
    ASSERT_NE(block(), nullptr);
    EXPECT_EQ(useCountOf(block()), Count);
    for (BPTR f : files) {
        ASSERT_NE(f, 0u);
        EXPECT_EQ(consoleOf(f)->global, block());
    }
    for (BPTR f : files) inProcess([f] { EXPECT_EQ(Close(f), DOSTRUE); });
}

TEST_F(SharedState, ABlockOfAnotherBuildRefusesTheOpen) {
    HandlerGlobal foreign{};
    std::strcpy(foreign.semaphoreName, "skeldaTESTSK");
    foreign.semaphore.ss_Link.ln_Name = foreign.semaphoreName;
    foreign.useCount = 1;
    // The tag differs from the handler's own in the last byte alone, 0x01 against 0x02, so the
    // comparison has to reach the eighth byte to refuse.
    std::memcpy(foreign.buildTag, "03.06.\x33\x01", 8);
    AddSemaphore(&foreign.semaphore);
    EXPECT_EQ(Open(service->openName(device).c_str(), MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_NOT_IMPLEMENTED);
    EXPECT_TRUE(waitUntil([] { return FindTask("TESTSK") == nullptr; }));
    EXPECT_EQ(foreign.useCount, 1);
    // The block lives on this stack and must leave the system's list before the function returns.
    // The wait above makes sure that the handler process is gone by then.
    RemSemaphore(&foreign.semaphore);
}

TEST_F(SharedState, AMissingLibraryOrPoolRefusesTheOpenAndLeavesNothing) {
    const size_t pools = standin::livePools();
    const size_t allocations = standin::liveAllocations();
    // One entry per resource the block needs. A block makes two pools: the plain Pool entry fails
    // the first, the one with 1, 1 lets one request pass and fails the second.
    const std::vector<std::function<void()>> failures{
        [] { standin::failLibraryOpen("utility.library"); },
        [] { standin::failLibraryOpen("keymap.library"); },
        [] { standin::failLibraryOpen("iffparse.library"); },
        [] { standin::failNext(standin::Failure::Pool); },
        [] { standin::failNext(standin::Failure::Pool, 1, 1); },
        [] { standin::failNext(standin::Failure::Allocation, 1, 1); },  // the block (after the start-up packet)
    };
    for (size_t i = 0; i < failures.size(); ++i) {
        failures[i]();
        EXPECT_EQ(Open(service->openName(device).c_str(), MODE_OLDFILE), 0u) << i;
        EXPECT_EQ(IoErr(), ERROR_NOT_IMPLEMENTED) << i;
        standin::resetFailures();
        // The counts below mean something only once the process has ended, as it may still be
        // cleaning up when Open returns.
        EXPECT_TRUE(waitUntil([] { return FindTask("TESTSK") == nullptr; })) << i;
        EXPECT_EQ(block(), nullptr) << i;
        EXPECT_EQ(standin::livePools(), pools) << i;
        EXPECT_EQ(standin::liveAllocations(), allocations) << i;
    }
}

TEST_F(SharedState, ConsoleNumbersCountUpWhileTheBlockLivesAndRestartWithANewOne) {
    BPTR first = openConsole();
    BPTR second = openConsole();
    // Numbers are given at the first write, not at the open: the console opened second writes
    // first and becomes 1, the other 2.
    ASSERT_EQ(Write(second, "b", 1), 1);
    ASSERT_EQ(Write(first, "a", 1), 1);
    EXPECT_EQ(consoleOf(second)->consoleId, 1);
    EXPECT_EQ(consoleOf(first)->consoleId, 2);
    EXPECT_EQ(Close(second), DOSTRUE);
    BPTR third = openConsole();
    ASSERT_EQ(Write(third, "c", 1), 1);
    EXPECT_EQ(consoleOf(third)->consoleId, 3) << "never reused while the block lives";
    Forbid();
    // The field holds the last number given, not the next free one: after three consoles it is 3.
    EXPECT_EQ(block()->nextConsoleId, 3u);
    Permit();
    EXPECT_EQ(Close(first), DOSTRUE);
    EXPECT_EQ(Close(third), DOSTRUE);
    // Without this wait the next open could join the old block and be numbered 4.
    ASSERT_TRUE(waitUntil([&] { return block() == nullptr; }));

    BPTR fresh = openConsole();
    ASSERT_EQ(Write(fresh, "d", 1), 1);
    EXPECT_EQ(consoleOf(fresh)->consoleId, 1) << "a new block numbers from 1";
    EXPECT_EQ(Close(fresh), DOSTRUE);
}

TEST_F(SharedState, ALongDeviceNameIsCutInBothNames) {
    const std::string longName = "LONGDEVICE" + std::string(120, 'N') + "END";  // 133 characters
    mount(longName);
    BPTR file = Open(service->openName(longName).c_str(), MODE_OLDFILE);
    ASSERT_NE(file, 0u) << IoErr();
    // The semaphore name keeps "skelda" and 120 characters of the device name, 126 in all, while
    // deviceName keeps 127.
    auto* global = reinterpret_cast<HandlerGlobal*>(FindSemaphore(("skelda" + longName.substr(0, 120)).c_str()));
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(consoleOf(file)->global, global);
    EXPECT_EQ(std::string(global->semaphoreName), "skelda" + longName.substr(0, 120));
    EXPECT_EQ(std::string(global->deviceName), longName.substr(0, 127));
    EXPECT_EQ(Close(file), DOSTRUE);
    EXPECT_TRUE(waitUntil([&] { return FindTask(longName.c_str()) == nullptr; }));
    EXPECT_EQ(FindSemaphore(("skelda" + longName.substr(0, 120)).c_str()), nullptr);
    EXPECT_EQ(run("assign " + longName + ": dismount"), 0);
}

TEST_F(SharedState, TheReleaseWaitsTheHandlerSettingBeforeFreeing) {
    standin::setHandlerReleaseTicks(25);  // 500 ms
    BPTR file = openConsole();
    HandlerGlobal* global = block();
    const size_t pools = standin::livePools();
    EXPECT_EQ(Close(file), DOSTRUE);
    ASSERT_TRUE(waitUntil([&] { return block() == nullptr; })) << "the semaphore goes at once";
    EXPECT_EQ(standin::livePools(), pools - 1) << "only the console's pool; the block's wait";
    BPTR next = openConsole();
    // The old block's memory is still allocated during the delay, so the new block cannot land at
    // the same address and the comparison is meaningful.
    EXPECT_NE(block(), global) << "a start meanwhile builds a new block";
    EXPECT_EQ(Close(next), DOSTRUE);
    EXPECT_EQ(AOS_HandlerReleaseTicks(), 25);
}

}  // namespace
