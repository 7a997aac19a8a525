// Output through the whole road of the shell tab: a real shell writes
// 10 000 000 bytes ("head -c 10000000 /dev/zero | tr '\0' x"), which go
// through the pseudo-terminal, the bridge, the console handler and the shell
// service onto a page's terminal gadget. Prints the bytes per second on the
// page beside the same command writing to /dev/null. Goal: at least 1 MB/s
// on the page.
//
// Size: QUILLMERE_BENCH_SCALE (default 1) divides it for a quick run.
// Shell: QUILLMERE_BENCH_SHELL=/bin/sh takes POSIX sh instead of bash.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

namespace {

using Clock = std::chrono::steady_clock;

Object* shellGroup = nullptr;

// The service's loop, as the program's run loop drives it, with a tick so
// that no wait is unbounded.
class Loop {
public:
    explicit Loop(MsgPort* port) : port_(port)
    {
        tick_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        bit_ = AllocSignal(-1);
        itimerspec every{{0, 5000000}, {0, 5000000}};
        timerfd_settime(tick_, 0, &every, nullptr);
        standin::exec::watchFd(FindTask(nullptr), tick_, 1UL << bit_);
        mask_ = ShellService_HandleSignals(port_, 0);
    }
    ~Loop()
    {
        standin::exec::unwatchFd(FindTask(nullptr), tick_);
        close(tick_);
        FreeSignal(bit_);
    }
    bool until(const std::function<bool()>& done, int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (Clock::now() > end) {
                return false;
            }
            const ULONG received = Wait(mask_ | (1UL << bit_));
            uint64_t expirations;
            while (read(tick_, &expirations, sizeof expirations) > 0) {
            }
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

std::vector<Object*> pages()
{
    return shellGroup ? sim::Inspector().children(shellGroup) : std::vector<Object*>{};
}

sim::TerminalView screenOf(Object* page) { return sim::Inspector().terminal(MUIPage_Data(page)->terminal); }

std::string cursorRow(Object* page)
{
    const sim::TerminalView view = screenOf(page);
    return view.rowText(view.cursor().row);
}

// Seconds the host shell takes for the command, its output on /dev/null.
double toDevNull(const std::string& command)
{
    const std::string line = command + " > /dev/null";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
    const auto begin = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
        throw std::runtime_error("cannot start /bin/sh");
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

}  // namespace

ULONG AppCore_AddShellPage(Object* page)
{
    DoMethod(shellGroup, MUIM_Family_AddTail, page);
    return 1;
}

void AppCore_RemoveShellPage(Object* page) { DoMethod(shellGroup, MUIM_Family_Remove, page); }

int main()
{
    namespace fs = std::filesystem;
    const long bytes = 10000000L / bench::scale();
    char base[] = "/tmp/quillmere-bench-XXXXXX";
    const fs::path drawer = mkdtemp(base);
    fs::create_directories(drawer / "home");
    setenv("HOME", (drawer / "home").c_str(), 1);
    if (const char* shell = std::getenv("QUILLMERE_BENCH_SHELL")) {
        standin::setShellProgram(shell);
    }
    standin::setHandlerReleaseTicks(0);
    standin::ixemul::publish();
    bench::writeFile(drawer / "skelda/SKELDA", "Handler = " + bench::platformPathOf(QUILLMERE_SKELDA_HANDLER) + "\n");
    fs::copy_file(std::string(QUILLMERE_PROGRAM_DIR) + "/skelda/morvash-startup", drawer / "skelda/morvash-startup");
    BPTR directory = Lock(bench::platformPathOf(drawer.string()).c_str(), SHARED_LOCK);
    BPTR previous = CurrentDir(directory);
    if (SystemTagList("mount skelda/SKELDA", nullptr) != 0) {
        std::fprintf(stderr, "mount failed\n");
        return 1;
    }

    int code = 0;
    {
        MuiMasterBaseScope muiMaster;
        shellGroup = MUI_NewObject(MUIC_Group, TAG_DONE);
        Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, shellGroup, TAG_DONE);
        Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        SetAttrs(window, MUIA_Window_Open, TRUE, TAG_DONE);
        MsgPort* port = ShellService_Create();
        {
            Loop loop(port);
            std::ostringstream start;
            start << "run newshell skelda:PORT" << std::hex << reinterpret_cast<uintptr_t>(port)
                  << " from skelda/morvash-startup";
            SystemTagList(start.str().c_str(), nullptr);
            if (!loop.until([] { return !pages().empty() && cursorRow(pages().front()) == "$"; }, 5)) {
                std::fprintf(stderr, "no shell page came\n");
                return 1;
            }
            Object* page = pages().front();
            sim::Driver driver;
            driver.focus(page);

            const std::string command = "head -c " + std::to_string(bytes) + " /dev/zero | tr '\\0' x";
            const auto begin = Clock::now();
            driver.keys(window, command + "; echo END\n");
            const bool whole = loop.until(
                [&] {
                    const auto& log = screenOf(page).writeLog();
                    for (std::size_t i = log.size() > 3 ? log.size() - 3 : 0; i < log.size(); ++i) {
                        if (log[i].find("END") != std::string::npos && log[i].find("echo") == std::string::npos) {
                            return true;
                        }
                    }
                    return false;
                },
                600);
            const double pageSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
            const double nullSeconds = toDevNull(command);
            std::size_t shown = 0;
            for (const std::string& write : screenOf(page).writeLog()) {
                shown += static_cast<std::size_t>(std::count(write.begin(), write.end(), 'x'));
            }
            // The typed command holds one x of its own.
            if (!whole || shown != static_cast<std::size_t>(bytes) + 1) {
                std::fprintf(stderr, "the output did not arrive whole (%zu x shown)\n", shown);
                code = 1;
            }
            std::printf("shell output: %ld bytes\n", bytes);
            std::printf("  on the page   %8.3f s  %8.2f MB/s (goal >= 1 MB/s)\n", pageSeconds,
                        bytes / pageSeconds / 1e6);
            std::printf("  to /dev/null  %8.3f s  %8.2f MB/s\n", nullSeconds, bytes / nullSeconds / 1e6);
            std::printf("  WRITEs in flight at most: %zu\n", standin::bridgeWritesInFlightPeak());

            driver.keys(window, "exit\n");
            loop.until([] { return pages().empty() && FindTask("SKELDA") == nullptr; }, 10);
        }
        ShellService_Destroy(port);
        MUI_DisposeObject(app);
        shellGroup = nullptr;
    }
    SystemTagList("assign skelda: dismount", nullptr);
    CurrentDir(previous);
    UnLock(directory);
    fs::remove_all(drawer);
    return code;
}
