#include "dos/bridge/ShellSession.h"

#include "dos/proc/HostProcesses.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <signal.h>

namespace standin::bridge {

int signalSession(pid_t session, int signal)
{
    // Jobs of an interactive shell lead groups of their own: only a walk
    // over every process finds them all.
    int found = 0;
    proc::forEachHostProcess([&](const proc::HostProcess& process) {
        if (process.session != session || process.state == 'Z') {
            return;
        }
        ++found;
        if (signal != 0) {
            ::kill(process.pid, signal);
        }
    });
    return found;
}

bool groupAtWork(pid_t group)
{
    bool atWork = false;
    proc::forEachHostProcess([&](const proc::HostProcess& process) {
        // A task being woken shows as running too.
        if (process.group == group && (process.state == 'R' || process.state == 'D')) {
            atWork = true;
        }
    });
    return atWork;
}

void killSession(pid_t session)
{
    if (session <= 0) {
        return;
    }
    ::kill(-session, SIGKILL);  // the shell's own group at once
    signalSession(session, SIGKILL);
}

void endSession(pid_t session, int graceMs)
{
    if (session <= 0 || signalSession(session, SIGHUP) == 0) {
        return;
    }
    signalSession(session, SIGCONT);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (signalSession(session, 0) == 0) {
            return;
        }
    }
    killSession(session);
}

}  // namespace standin::bridge
