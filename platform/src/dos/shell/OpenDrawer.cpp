/*
 * Shows a drawer in the host's file manager and keeps a list of the drawers asked for. openDrawer
 * resolves the name, checks that it is a directory, records it, and then looks for a display and
 * starts the opener. The functions in standin::drawers read and steer the same state, which one
 * mutex guards.
 */
#include "dos/shell/OpenDrawer.h"

#include <mutex>

#include <sys/stat.h>

#include <standin/drawers.h>

#include "dos/shell/HostDisplay.h"
#include "dos/shell/HostProcess.h"
#include "dos/shell/WatchedStart.h"

namespace standin::shell {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> opened;
    bool recordOnly = false;
};

State& state()
{
    // Never deleted, so a call made while the process exits still finds the mutex and the list.
    static State* s = new State;
    return *s;
}

}  // namespace

int openDrawer(const CommandLine& command, const Context& context)
{
    // Failures go to the error stream with one line each, as the standard
    // programs' do.
    const auto fail = [&context](const std::string& reason) {
        writeText(errorStream(context), "open: " + reason + "\n");
        return ReturnFail;
    };
    if (command.words.size() != 2) {
        return fail("a drawer is needed");
    }
    const std::string& name = command.words[1];
    // Without an environment the name itself is taken as the host path.
    const std::string host =
        context.environment ? context.environment->hostPath(name, context.directory) : name;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
        return fail(name + " does not exist");
    }
    if (!S_ISDIR(st.st_mode)) {
        return fail(name + " is not a drawer");
    }
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Recorded before the display and the opener are checked, so the list also holds drawers
        // whose start fails later. The lock ends with this block and is not held during the start.
        s.opened.push_back(host);
        if (s.recordOnly) {
            return ReturnOk;
        }
    }
    if (!hostDisplayOpens()) {
        return fail("no display to show " + name);
    }
    const std::string opener = findProgram("xdg-open");
    if (opener.empty()) {
        return fail("no file manager on this host (xdg-open)");
    }
    // xdg-open hands the drawer on and ends; one that fails says why.
    if (const std::string failure = startWatched({opener, {"xdg-open", host}, "", -1, -1, -1}, OpenerWatch);
        !failure.empty()) {
        return fail(failure);
    }
    return ReturnOk;
}

}  // namespace standin::shell

namespace standin::drawers {

std::vector<std::string> openedDrawers()
{
    auto& s = shell::state();
    std::lock_guard lock(s.mutex);
    // The copy is made while the lock is held, so the caller can read it freely.
    return s.opened;
}

void recordOnly(bool on)
{
    auto& s = shell::state();
    std::lock_guard lock(s.mutex);
    s.recordOnly = on;
}

void reset()
{
    auto& s = shell::state();
    std::lock_guard lock(s.mutex);
    s.opened.clear();
    s.recordOnly = false;
}

}  // namespace standin::drawers
