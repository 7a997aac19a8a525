// openurl.library: hands addresses to the host's browser opener.

#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <proto/openurl.h>
#include <proto/utility.h>
#include <standin/exec.h>
#include <standin/openurl.h>

#include "exec/Registry.h"

extern char** environ;

struct Library* OpenURLBase = nullptr;

namespace {

constexpr UWORD LibraryVersion = 7;

// Starts xdg-open without a shell and without waiting for the browser; a
// thread of its own reaps the opener when it ends.
bool startHostOpener(const std::string& url)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

struct State {
    std::mutex mutex;
    std::vector<standin::openurl::Call> calls;
    standin::openurl::Launcher launcher;
};

State& state()
{
    static State instance;
    return instance;
}

struct Library& libraryBase()
{
    static struct Library base = [] {
        struct Library library {};
        library.lib_Version = LibraryVersion;
        return library;
    }();
    return base;
}

const bool openUrlRegistered = [] {
    standin::exec::registerLibrary(OPENURLNAME, LibraryVersion, &libraryBase());
    return true;
}();

}  // namespace

ULONG URL_OpenA(CONST_STRPTR url, struct TagItem* tags)
{
    const std::string address = url != nullptr ? url : "";
    standin::openurl::Launcher launcher;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        standin::openurl::Call call{address, {}};
        struct TagItem* walk = tags;
        while (struct TagItem* item = NextTagItem(&walk)) {
            call.tags.push_back(*item);
        }
        s.calls.push_back(std::move(call));
        launcher = s.launcher;
    }
    // Nothing to open, or a text that the opener would take for an option.
    if (OpenURLBase == nullptr || address.empty() || address.front() == '-') {
        return 0;
    }
    const bool started = launcher ? launcher(address) : startHostOpener(address);
    return started ? 1 : 0;
}

namespace standin::openurl {

std::vector<std::string> openedAddresses()
{
    std::vector<std::string> addresses;
    for (const Call& call : calls()) {
        addresses.push_back(call.url);
    }
    return addresses;
}

std::vector<Call> calls()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

void clearCalls()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
}

void setLauncher(Launcher launcher)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.launcher = std::move(launcher);
}

void recordOnly(bool succeed)
{
    setLauncher([succeed](const std::string&) { return succeed; });
}

void failOpen(bool fail)
{
    standin::failLibraryOpen(OPENURLNAME, fail);
}

void setVersion(UWORD version)
{
    standin::setLibraryVersion(OPENURLNAME, version);
}

void reset()
{
    (void)openUrlRegistered;
    clearCalls();
    recordOnly(true);
    failOpen(false);
    setVersion(LibraryVersion);
}

}  // namespace standin::openurl
