#pragma once

// The shell tab end to end in the test's process: the program's shell
// service, the real console handler (mounted from skelda/ in the test's
// current directory), the bridge behind "run newshell" and a real shell,
// its page in a test window. The test's loop waits as the run loop does and
// hands every wait's signals to ShellService_HandleSignals; keys go through
// the driver, rows are read through the inspector. Parameterised by the
// shell ("sh", "bash"); HOME is a directory of the test's own. At the end no
// console is counted, the service ends with 1, the handler processes and
// their shared block are gone and the stand-in saw no protocol error.

#include <dirent.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <devices/inputevent.h>
#include <devices/keymap.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <libraries/mui_terminal.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <standin/bridge.h>
#include <standin/dos.h>
#include <standin/exec.h>
#include <standin/ixemul.h>
#include <standin/tasks.h>
#include <standin/terminal.h>

#include "ConsoleLink.hpp"
#include "Shell/ShellPage.hpp"
#include "Shell/ShellService.hpp"
#include "support/ComponentFixture.hpp"
#include "support/EnvironmentScope.hpp"
#include "support/FailureStacks.hpp"
#include "support/HandlerReleaseTicksScope.hpp"
#include "support/HostProcesses.hpp"
#include "support/PacedClock.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

// Last: system() runs its line through the DOS shell.
#include <dos/shellcmd.h>

class ShellTabFixture : public ComponentFixture, public ::testing::WithParamInterface<const char*> {
public:
    // Where AppCore_AddShellPage puts pages (ShellPageHooksDouble.cpp).
    static Object* shellGroup;

protected:
    void SetUp() override {
        if (std::string(GetParam()) == "bash" && !std::filesystem::exists("/bin/bash") &&
            !std::filesystem::exists("/usr/bin/bash"))
            GTEST_SKIP() << "bash is not installed";
        drawer.makeDirectory("home");
        environment.set("HOME", drawer.file("home"));
        standin::setShellProgram(std::string(GetParam()) == "sh" ? "/bin/sh" : "");
        releaseTicks.emplace(0);
        standin::ixemul::publish();
        standin::resetBridgeWritesInFlightPeak();

        // The program's drawer as the current directory: skelda/ with the
        // mount file naming the built handler, and the start-up script.
        drawer.write("skelda/SKELDA", "Handler = " + platformPathOf(QUILLMERE_SKELDA_HANDLER) + "\n");
        std::filesystem::copy_file(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda/morvash-startup",
                                   drawer.file("skelda/morvash-startup"));
        // The program's drawer holds the terminal type its shells declare.
        std::filesystem::copy(std::string(QUILLMERE_PROGRAM_DIR) + "/terminfo",
                              programDirectory().path() + "/terminfo",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        directoryLock = Lock(drawer.platformPath().c_str(), SHARED_LOCK);
        ASSERT_NE(directoryLock, 0u);
        previousDirectory = CurrentDir(directoryLock);
        ASSERT_EQ(SystemTagList("mount skelda/SKELDA", nullptr), 0);

        shellGroup = MUI_NewObject(MUIC_Group, TAG_DONE);
        show({shellGroup});
        port = ShellService_Create();
        ASSERT_NE(port, nullptr);
        mask = ShellService_HandleSignals(port, 0);

        // The loop's own tick, so that a wait of the test is never unbounded.
        tick = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        tickBit = AllocSignal(-1);
        itimerspec every{{0, TickNs}, {0, TickNs}};
        timerfd_settime(tick, 0, &every, nullptr);
        standin::exec::watchFd(FindTask(nullptr), tick, 1UL << tickBit);
        standin::taskAlive(nullptr);  // the Workbench record (and its descriptor) made now, not later
        descriptorsBefore = openDescriptors();
    }

    void TearDown() override {
        if (IsSkipped()) return;
        if (HasFailure())
            std::cerr << "The test's loop stood still for "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(clock.stoodStill()).count()
                      << " ms in all (not counted against its waits).\n";
        printStacksAfterAFailure();
        if (!pages().empty()) {
            // The window and its pages go under a live shell, as when the
            // program quits: the pages' reads end, the shells are hung up.
            disposeTree();
            shellGroup = nullptr;
        }
        // Generous: a shell that ends as its page goes may take each of the
        // bridge's grace periods on a loaded machine.
        EXPECT_TRUE(pumpUntil([] { return FindTask("Shell Process") == nullptr; }, EndingMs)) << "the bridge still runs";
        EXPECT_TRUE(pumpUntil([] { return FindTask("SKELDA") == nullptr; }, EndingMs)) << "a console still runs";
        EXPECT_EQ(FindSemaphore("skeldaSKELDA"), nullptr) << "the shared block outlived its consoles";
        EXPECT_EQ(service()->consoleCount, 0);
        EXPECT_EQ(ShellService_Destroy(port), 1);
        standin::exec::unwatchFd(FindTask(nullptr), tick);
        close(tick);
        FreeSignal(tickBit);
        EXPECT_EQ(SystemTagList("assign skelda: dismount", nullptr), 0);
        CurrentDir(previousDirectory);
        UnLock(directoryLock);
        disposeTree();
        shellGroup = nullptr;
        standin::setShellProgram("");
        ComponentFixture::TearDown();
    }

    // The longest a shell's end may take: the bridge's bounded waits one
    // after the other, each stretched by a loaded machine.
    static constexpr int EndingMs = 60000;

    ShellService* service() const { return reinterpret_cast<ShellService*>(port->mp_Node.ln_Name); }

    // One turn of the loop: a wait, then the service handles what came.
    void pump() {
        const ULONG received = Wait(mask | (1UL << tickBit));
        uint64_t expirations;
        while (read(tick, &expirations, sizeof expirations) > 0) {
        }
        mask = ShellService_HandleSignals(port, received);
    }
    // The limit is the loop's time (PacedClock): a machine that stood still
    // meanwhile does not spend it.
    bool pumpUntil(const std::function<bool()>& done, int milliseconds = 15000) {
        clock.turn();
        const auto end = clock.now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            clock.turn();
            if (clock.now() > end) return false;
            pump();
        }
        return true;
    }

    std::string openName() const {
        std::ostringstream name;
        name << "skelda:PORT" << std::hex << reinterpret_cast<uintptr_t>(port);
        return name.str();
    }

    // Starts a shell as the program does; returns once its page shows the
    // prompt and has the keyboard.
    void startShell() {
        ASSERT_EQ(system(("run newshell " + openName() + " from skelda/morvash-startup").c_str()), 0);
        ASSERT_TRUE(pumpUntil([&] { return !pages().empty() && cursorRow() == "$"; })) << screenText();
        page = pages().front();
        ASSERT_TRUE(driver.focus(page));
    }

    std::vector<Object*> pages() const { return shellGroup ? inspector.children(shellGroup) : std::vector<Object*>{}; }
    ConsoleUnit* console() const { return MUIPage_Data(page)->console; }
    Object* terminal() const { return MUIPage_Data(page)->terminal; }
    sim::TerminalView screen() const { return inspector.terminal(terminal()); }

    std::string row(LONG number) const { return screen().rowText(number); }
    // The gadget's rows: its box's, once laid out.
    LONG rowCount() const { return static_cast<LONG>(MUIPage_GetAttr(terminal(), MUIA_Terminal_Rows)); }
    std::string cursorRow() const {
        if (pages().empty()) return {};
        return inspector.terminal(MUIPage_Data(pages().front())->terminal).rowText(
            inspector.terminal(MUIPage_Data(pages().front())->terminal).cursor().row);
    }
    std::string screenText() const {
        if (pages().empty()) return "(no page)";
        std::string text;
        Object* gadget = MUIPage_Data(pages().front())->terminal;
        const sim::TerminalView view = inspector.terminal(gadget);
        const auto rows = static_cast<LONG>(MUIPage_GetAttr(gadget, MUIA_Terminal_Rows));
        for (LONG r = 1; r <= rows; ++r) text += view.rowText(r) + "\n";
        return text;
    }
    // The row below the last one that reads exactly `line` (an echoed
    // command), or "" when there is none yet.
    std::string rowAfter(const std::string& line) const {
        for (LONG r = rowCount() - 1; r >= 1; --r)
            if (row(r) == line) return row(r + 1);
        return {};
    }
    bool waitForRowAfter(const std::string& line, const std::string& wanted, int milliseconds = 15000) {
        return pumpUntil([&] { return rowAfter(line) == wanted; }, milliseconds);
    }
    bool anyRow(const std::function<bool(const std::string&)>& test) const {
        if (pages().empty()) return false;
        for (LONG r = 1; r <= rowCount(); ++r)
            if (test(row(r))) return true;
        return false;
    }
    bool waitForPrompt(int milliseconds = 15000) {
        return pumpUntil([&] { return cursorRow() == "$"; }, milliseconds);
    }

    // Keys typed as a person types them, a line feed as Return.
    void typeKeys(const std::string& text) { ASSERT_TRUE(driver.keys(window, text)); }
    void pressKey(UWORD code, UWORD qualifier = 0) {
        ASSERT_TRUE(driver.key(window, code, qualifier));
        ASSERT_TRUE(driver.key(window, code | IECODE_UP_PREFIX, qualifier));
    }
    // A command line at the shell's prompt (waited for, as a person does)
    // and Return.
    void command(const std::string& line) {
        EXPECT_TRUE(waitForPrompt()) << screenText();
        typeLine(line);
    }
    // A line and Return; the loop runs until the bridge asks for more, so
    // that a break key after it comes after the line, as a person's would.
    void typeLine(const std::string& line) {
        typeKeys(line + "\n");
        settle();
    }
    void settle() {
        pumpUntil([&] { return pages().empty() || !IsListEmpty(&console()->pendingReads); }, 1000);
    }
    void controlKey(UWORD code) { pressKey(code, IEQUALIFIER_CONTROL); }
    static constexpr UWORD KeyC = 0x33;
    static constexpr UWORD KeyD = 0x22;

    // The console's mode as DISK_INFO reports it. Sent without waiting for
    // it: the handler may be waiting for this loop (a synchronous link
    // message) before it answers.
    ULONG diskType() {
        MsgPort* own = &reinterpret_cast<Process*>(FindTask(nullptr))->pr_MsgPort;
        auto* packet = static_cast<DosPacket*>(AllocDosObject(DOS_STDPKT, nullptr));
        auto info = std::make_unique<InfoData>();
        packet->dp_Type = ACTION_DISK_INFO;
        packet->dp_Arg1 = reinterpret_cast<SIPTR>(info.get());
        SendPkt(packet, console()->packetPort, own);
        Message* back = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (back = GetMsg(own)) != nullptr; }));
        if (!back) {
            (void)info.release();  // left to the handler, which may still answer
            return 0;
        }
        FreeDosObject(DOS_STDPKT, packet);
        return static_cast<ULONG>(info->id_DiskType);
    }

    // Processes below this one that have not ended (zombies count as ended).
    static std::set<pid_t> liveDescendants() {
        std::set<pid_t> out;
        for (const auto& [pid, entry] : hostprocesses::liveDescendants()) out.insert(pid);
        return out;
    }
    // Waits until a program of that name runs below this process in the
    // terminal's foreground: typed lines and break keys reach it only then,
    // as they reach what a person sees run.
    bool waitForProgram(const std::string& name) {
        return pumpUntil([&] { return hostprocesses::inForeground(name); });
    }

    static size_t openDescriptors() {
        size_t count = 0;
        if (DIR* fds = opendir("/proc/self/fd")) {
            while (readdir(fds)) ++count;
            closedir(fds);
        }
        return count;
    }

    // The longest a turn of the loop waits when nothing comes.
    static constexpr long TickNs = 5000000;

    TemporaryDirectory drawer;
    PacedClock clock;
    MsgPort* port = nullptr;
    ULONG mask = 0;
    Object* page = nullptr;
    size_t descriptorsBefore = 0;

private:
    EnvironmentScope environment;
    std::optional<HandlerReleaseTicksScope> releaseTicks;
    BPTR directoryLock = 0;
    BPTR previousDirectory = 0;
    int tick = -1;
    BYTE tickBit = -1;
};

inline std::string shellTabName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }
