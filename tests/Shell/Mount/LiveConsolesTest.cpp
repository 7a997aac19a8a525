#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>

#include <dos/dos.h>
#include <exec/lists.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/dos.h>
#include <standin/exec.h>
#include <standin/tasks.h>

#include "App/ShellPageHooks.hpp"
#include "Components/WindowIds.hpp"
#include "ConsoleDrawer.hpp"
#include "MUI/Group.hpp"
#include "Shell/ConsoleMountScope.hpp"
#include "Shell/ShellPage.hpp"
#include "Shell/ShellService.hpp"
#include "support/ComponentFixture.hpp"
#include "support/HandlerReleaseTicksScope.hpp"
#include "support/WaitUntil.hpp"

namespace {

// The group of the test window that holds the shell pages.
Object* shellGroup = nullptr;

}  // namespace

// The service puts its pages into the test window's group, as the program's
// hooks put them into the main window's.
ULONG AppCore_AddShellPage(Object* page)
{
    MUI::Group group(shellGroup);
    group.AddTail(page);
    group.Update();
    return 1;
}

void AppCore_RemoveShellPage(Object* page)
{
    MUI::Group group(shellGroup);
    group.Remove(page);
    group.Update();
}

namespace {

// A program of its own on the console, as a shell's bridge uses it: it
// writes (which makes its page), then waits for a character or reads, and
// closes the console once the read has come back.
struct Client {
    std::string name;
    bool waitFirst = false;
    LONG written = -2;
    LONG waited = -2;
    LONG read = -2;
    std::atomic<bool> done{false};

    void start(const std::string& console)
    {
        ASSERT_NE(standin::exec::startProcess(
                      name,
                      [this, console] {
                          const BPTR file = Open(console.c_str(), MODE_OLDFILE);
                          if (file != 0) {
                              written = Write(file, "hello\n", 6);
                              if (waitFirst) {
                                  waited = WaitForChar(file, 10'000'000);
                              }
                              char buffer[64];
                              read = Read(file, buffer, sizeof buffer);
                              Close(file);
                          }
                          done = true;
                      },
                      false),
                  nullptr);
    }
};

class LiveConsoles : public ComponentFixture {
protected:
    void SetUp() override
    {
        ComponentFixture::SetUp();
        releaseTicks.emplace(0);
        drawer.writeMountFile();
    }

    // One turn of the run loop's share: what the service's ports hold.
    void handleService()
    {
        const ULONG pending = SetSignal(0, serviceSignals) & serviceSignals;
        serviceSignals = ShellService_HandleSignals(scope->servicePort, pending | serviceSignals);
    }

    // Consoles whose page holds a read, and whose page holds a wait.
    std::pair<int, int> heldRequests() const
    {
        int reads = 0;
        int waits = 0;
        for (Object* page : inspector.children(shellGroup)) {
            const ConsoleUnit* console = MUIPage_Data(page)->console;
            reads += IsListEmpty(&console->pendingReads) ? 0 : 1;
            waits += IsListEmpty(&console->pendingWaits) ? 0 : 1;
        }
        return {reads, waits};
    }

    std::optional<HandlerReleaseTicksScope> releaseTicks;
    ConsoleDrawer drawer;
    std::optional<ConsoleMountScope> scope;
    ULONG serviceSignals = 0;
};

// The normal quit with two shells still running: the application object
// goes first with the pages in it; each page answers what it held, each
// client closes its console, and the scope's end takes the consoles' last
// messages until the service lets go, all within its bound.
TEST_F(LiveConsoles, EndingWithTwoLiveConsolesDrainsTheServiceAndLeavesNothingBehind)
{
    const size_t allocations = standin::liveAllocations();
    const size_t pools = standin::livePools();
    const size_t ports = standin::liveMessagePorts();

    shellGroup = MUI_NewObject(MUIC_Group, MUIA_UserData, WindowIds::CliGroup.id, TAG_DONE);
    show({shellGroup});

    LONG destroyed = -1;
    ConsoleServiceCalls calls = ConsoleServiceCalls::shellService();
    calls.destroy = [&destroyed](MsgPort* port) { return destroyed = ShellService_Destroy(port); };
    scope.emplace(calls);
    ASSERT_TRUE(scope->mounted);
    ASSERT_NE(scope->servicePort, nullptr);
    std::ostringstream console;
    console << "skelda:PORT" << std::hex << reinterpret_cast<IPTR>(scope->servicePort);

    Client reader;
    reader.name = "reading client";
    Client waiter;
    waiter.name = "waiting client";
    waiter.waitFirst = true;
    reader.start(console.str());
    waiter.start(console.str());
    ASSERT_TRUE(waitUntil([&] {
        handleService();
        return heldRequests() == std::make_pair(1, 1);
    })) << "pages: " << inspector.children(shellGroup).size();

    disposeTree();
    shellGroup = nullptr;
    scope.reset();

    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(waitUntil([&] { return reader.done && waiter.done; }));
    EXPECT_TRUE(waitUntil([] { return FindTask("SKELDA") == nullptr; })) << "a console handler still runs";
    EXPECT_TRUE(waitUntil([] {
        return FindTask("reading client") == nullptr && FindTask("waiting client") == nullptr;
    }));
    EXPECT_EQ(reader.written, 6);
    EXPECT_EQ(reader.read, 0) << "the page answered the read with end of file";
    EXPECT_EQ(waiter.written, 6);
    // The page's end counts as input; the read that follows, with the page
    // gone, is answered at once with end of file.
    EXPECT_EQ(waiter.waited, DOSTRUE);
    EXPECT_EQ(waiter.read, 0);
    EXPECT_FALSE(ConsoleDrawer::deviceListed());

    EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
    EXPECT_EQ(standin::liveMessagePorts(), ports);
    EXPECT_EQ(standin::livePools(), pools);
    EXPECT_EQ(standin::liveAllocations(), allocations) << "timer records, console records and messages are freed";
}

}  // namespace
