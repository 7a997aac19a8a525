#include "dos/shell/ProcessGroup.h"

#include "dos/proc/HostProcesses.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <signal.h>

namespace standin::shell {

std::vector<GroupMember> groupMembers(pid_t group)
{
    std::vector<GroupMember> members;
    if (group <= 0) {
        return members;
    }
    proc::forEachHostProcess([&](const proc::HostProcess& process) {
        if (process.group == group && process.state != 'Z' && process.state != 'X') {
            members.push_back({process.pid, process.name});
        }
    });
    return members;
}

void endGroup(pid_t group, int graceMs)
{
    if (group <= 0 || ::kill(-group, SIGTERM) != 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (groupMembers(group).empty()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(-group, SIGKILL);
}

}  // namespace standin::shell
