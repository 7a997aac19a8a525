// openurl.library: hands addresses to the host's browser opener.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <proto/openurl.h>
#include <proto/utility.h>
#include <standin/exec.h>
#include <standin/openurl.h>

#include "dos/shell/WatchedStart.h"
#include "exec/Registry.h"

struct Library* OpenURLBase = nullptr;

namespace {

constexpr UWORD LibraryVersion = 7;

// Starts xdg-open without a shell and watches it while it hands the address
// on: an opener that fails (no browser on this host) is a failed call, its
// reason written on the standard error stream, as the program has no other
// place for it. A browser still running then is reaped by a thread of its own.
bool startHostOpener(const std::string& url)
{
    const std::string opener = standin::shell::findProgram("xdg-open");
    if (opener.empty()) {
        std::fprintf(stderr, "openurl: no browser opener on this host (xdg-open)\n");
        return false;
    }
    const std::string failure =
        standin::shell::startWatched({opener, {"xdg-open", url}, "", -1, -1, -1}, standin::shell::OpenerWatch);
    if (!failure.empty()) {
        std::fprintf(stderr, "openurl: %s\n", failure.c_str());
        return false;
    }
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
