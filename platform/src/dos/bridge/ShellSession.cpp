#include "dos/bridge/ShellSession.h"

#include "dos/proc/HostProcesses.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// A process on its way out: exiting already, or with SIGKILL pending (a
// fatal signal kills the whole process so). Gone counts as not.
bool ending(pid_t pid)
{
    constexpr unsigned ExitingFlag = 0x4;  // PF_EXITING
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream stat(base + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    unsigned flags = 0;
    if (close != std::string::npos &&
        std::sscanf(text.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %u", &flags) == 1 && (flags & ExitingFlag)) {
        return true;
    }
    std::ifstream status(base + "/status");
    for (std::string line; std::getline(status, line);) {
        unsigned long long pending = 0;
        if ((std::sscanf(line.c_str(), "SigPnd: %llx", &pending) == 1 ||
             std::sscanf(line.c_str(), "ShdPnd: %llx", &pending) == 1) &&
            (pending & (1ULL << (SIGKILL - 1)))) {
            return true;
        }
    }
    return false;
}

}  // namespace

GroupActivity groupActivity(pid_t group)
{
    std::vector<pid_t> atWork;
    proc::forEachHostProcess([&](const proc::HostProcess& process) {
        // A task being woken shows as running too.
        if (process.group == group && (process.state == 'R' || process.state == 'D')) {
            atWork.push_back(process.pid);
        }
    });
    for (const pid_t pid : atWork) {
        if (ending(pid)) {
            return GroupActivity::Ending;
        }
    }
    return atWork.empty() ? GroupActivity::Idle : GroupActivity::AtWork;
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
