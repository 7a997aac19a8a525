/*
 * Sets up a live shell page inside the benchmark's process and measures commands typed into it.
 * Keys go to the window through the driver, and the answers are read back from the terminal
 * gadget's record of writes. Nothing moves by itself in between: the service handles its signals
 * only while Loop::until is turning, so every wait for the page has to go through it. The page
 * hooks at the end and the ShellBench object share one global group, which holds the pages while
 * the object lives.
 */
#pragma once

// The shell tab's whole road for a benchmark: the console handler mounted
// from a drawer of the benchmark's own, the shell service, a page in a
// window, the bridge and a real shell (bash, or what
// QUILLMERE_BENCH_SHELL names). `ShellBench::run` types a command and turns
// the service's loop until the page shows the END the command line echoes
// after it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <spawn.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clib/alib_protos.h>
#include <libraries/mui.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/bridge.h>
#include <standin/dos.h>
#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/ixemul.h>
#include <standin/tasks.h>
#include <standin/terminal.h>

#include "App/ShellPageHooks.hpp"
#include "BenchWorld.hpp"
#include "MUI/Core/MuiMasterBaseScope.hpp"
#include "Shell/ShellPage.hpp"
#include "Shell/ShellService.hpp"

extern char** environ;

namespace shellbench {

using Clock = std::chrono::steady_clock;

// Parent of the shell pages. The ShellBench constructor sets it before the service can add a page,
// and the destructor clears it once the objects are disposed of.
inline Object* shellGroup = nullptr;

// The service's loop, as the program's run loop drives it, with a tick so
// that no wait is unbounded.
class Loop {
public:
    // The timer fires every 5 ms (5,000,000 ns) and raises a signal bit of its own. The first
    // HandleSignals call, with no signals received, is there to get the mask to wait on.
    explicit Loop(MsgPort* port) : port_(port)
    {
        tick_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        bit_ = AllocSignal(-1);
        itimerspec every{{0, 5000000}, {0, 5000000}};
        timerfd_settime(tick_, 0, &every, nullptr);
        standin::exec::watchFd(FindTask(nullptr), tick_, 1UL << bit_);
        mask_ = ShellService_HandleSignals(port_, 0);
    }
    // The descriptor is unwatched before it is closed, so that no watch is left on a number the
    // system may hand out again.
    ~Loop()
    {
        standin::exec::unwatchFd(FindTask(nullptr), tick_);
        close(tick_);
        FreeSignal(bit_);
    }
    // Turns the loop until done() holds, or returns false after the given seconds. done() is
    // tested before the clock, so a condition that already holds succeeds without waiting. The
    // time limit is looked at only between turns, so a slow turn can overrun it.
    bool until(const std::function<bool()>& done, int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            const ULONG received = Wait(mask_ | (1UL << bit_));
            uint64_t expirations;
            // Empties the timer, which would otherwise stay readable. The descriptor is
            // non-blocking, so the read after the last one fails and ends the loop.
            while (read(tick_, &expirations, sizeof expirations) > 0) {
            }
            // The service returns the signals to wait for next, so the mask is renewed at every
            // turn.
            mask_ = ShellService_HandleSignals(port_, received);
        }
        return true;
    }

private:
    MsgPort* port_;
    ULONG mask_ = 0;
    int tick_ = -1;
    BYTE bit_ = -1;
};

// Empty when there is no group, so it can be called before the window is built or after it is
// gone.
inline std::vector<Object*> pages()
{
    return shellGroup ? sim::Inspector().children(shellGroup) : std::vector<Object*>{};
}

inline sim::TerminalView screenOf(Object* page) { return sim::Inspector().terminal(MUIPage_Data(page)->terminal); }

inline std::string cursorRow(Object* page)
{
    const sim::TerminalView view = screenOf(page);
    return view.rowText(view.cursor().row);
}

// Seconds the host shell takes for the command, its output on /dev/null.
inline double toDevNull(const std::string& command)
{
    // The redirection binds to the last command of a pipeline: in "head ... | tr ..." only tr
    // writes to /dev/null, while head still feeds the pipe.
    const std::string line = command + " > /dev/null";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
    const auto begin = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
        throw std::runtime_error("cannot start /bin/sh");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The time includes starting sh and waiting for its exit; the exit status is not looked at.
    return std::chrono::duration<double>(Clock::now() - begin).count();
}



// One shell session from mount to dismount. The constructor returns only when a prompt is showing,
// and throws if the mount fails or no page comes within 5 seconds.
class ShellBench {
public:
    ShellBench()
    {
        namespace fs = std::filesystem;
        char base[] = "/tmp/quillmere-bench-XXXXXX";
        // mkdtemp writes the chosen name over the X's in base, which therefore has to be a
        // writable array.
        drawer = mkdtemp(base);
        fs::create_directories(drawer / "home");
        // HOME now names an empty directory, so a shell looking there for start-up files finds
        // none. It stays changed for the rest of the process.
        setenv("HOME", (drawer / "home").c_str(), 1);
        if (const char* shell = std::getenv("QUILLMERE_BENCH_SHELL")) {
            standin::setShellProgram(shell);
        }
        standin::setHandlerReleaseTicks(0);
        standin::ixemul::publish();
        bench::writeFile(drawer / "skelda/SKELDA", "Handler = " + bench::platformPathOf(QUILLMERE_SKELDA_HANDLER) + "\n");
        fs::copy_file(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda/morvash-startup", drawer / "skelda/morvash-startup");
        directory = Lock(bench::platformPathOf(drawer.string()).c_str(), SHARED_LOCK);
        // The mount and newshell commands name their files relative to the drawer, so it becomes
        // the current directory first. The old one is kept for the destructor.
        previous = CurrentDir(directory);
        if (SystemTagList("mount skelda/SKELDA", nullptr) != 0) {
            throw std::runtime_error("mount failed");
        }
        muiMaster = std::make_unique<MuiMasterBaseScope>();
        shellGroup = MUI_NewObject(MUIC_Group, TAG_DONE);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, shellGroup, TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
        port = ShellService_Create();
        loop = std::make_unique<Loop>(port);
        std::ostringstream start;
        // The port's address goes into the console name in hex without a prefix: a port at 0x7f10
        // gives "skelda:PORT7f10".
        start << "run newshell skelda:PORT" << std::hex << reinterpret_cast<uintptr_t>(port)
              << " from skelda/morvash-startup";
        SystemTagList(start.str().c_str(), nullptr);
        // A page alone is not enough: the cursor's row must read exactly "$", the sign that the
        // shell has started and waits for input.
        if (!loop->until([] { return !pages().empty() && cursorRow(pages().front()) == "$"; }, 5)) {
            throw std::runtime_error("no shell page came");
        }
        page = pages().front();
        driver.focus(page);
    }

    ~ShellBench()
    {
        // Teardown runs backwards. The shell is told to exit, and the loop turns for up to 10
        // seconds until its page and the handler's task are gone. The loop goes before the port it
        // points to, the current directory is put back before its lock is released, and the drawer
        // is removed last.
        driver.keys(window, "exit\n");
        loop->until([] { return pages().empty() && FindTask("SKELDA") == nullptr; }, 10);
        loop.reset();
        ShellService_Destroy(port);
        MUI_DisposeObject(app);
        shellGroup = nullptr;
        muiMaster.reset();
        SystemTagList("assign skelda: dismount", nullptr);
        CurrentDir(previous);
        UnLock(directory);
        std::filesystem::remove_all(drawer);
    }

    // Types the command followed by "; echo END" and waits until END is
    // shown; false when it did not come within the time.
    bool run(const std::string& command, int seconds = 600)
    {
        driver.keys(window, command + "; echo END\n");
        return loop->until(
            [&] {
                const auto& log = screenOf(page).writeLog();
                // Only the last three writes are searched, so a long log is not scanned again at
                // every turn: with 10 writes, indices 7 to 9; with 2, both. A write that also
                // holds "echo" is taken for the typed command line and passed over.
                for (std::size_t i = log.size() > 3 ? log.size() - 3 : 0; i < log.size(); ++i) {
                    if (log[i].find("END") != std::string::npos && log[i].find("echo") == std::string::npos) {
                        return true;
                    }
                }
                return false;
            },
            seconds);
    }

    Object* page = nullptr;

private:
    std::filesystem::path drawer;
    BPTR directory = 0;
    BPTR previous = 0;
    std::unique_ptr<MuiMasterBaseScope> muiMaster;
    Object* window = nullptr;
    Object* app = nullptr;
    MsgPort* port = nullptr;
    std::unique_ptr<Loop> loop;
    sim::Driver driver;
};

}  // namespace shellbench

// The page hooks as the benchmarks define them: a page joins or leaves the group that pages()
// lists. They are not inline, so only one source file of a program can include this header.
ULONG AppCore_AddShellPage(Object* page)
{
    DoMethod(shellbench::shellGroup, MUIM_Family_AddTail, page);
    return 1;
}

void AppCore_RemoveShellPage(Object* page) { DoMethod(shellbench::shellGroup, MUIM_Family_Remove, page); }
