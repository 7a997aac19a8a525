/*
 * Lists the live processes of a group and ends whole groups. endGroups asks with SIGTERM, polls
 * groupMembers until the groups are empty or the shared deadline passes, and then kills the rest.
 */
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
        // A zombie still waiting to be collected would otherwise keep endGroups waiting for the
        // whole grace.
        if (process.group == group && process.state != 'Z' && process.state != 'X') {
            members.push_back({process.pid, process.name, process.processorTicks, process.parent, process.state});
        }
    });
    return members;
}

void endGroup(pid_t group, int graceMs)
{
    endGroups({group}, graceMs);
}

void endGroups(const std::vector<pid_t>& groups, int graceMs)
{
    std::vector<pid_t> ending;
    for (const pid_t group : groups) {
        // A negative id signals the whole group, and 0 would mean the caller's own. A group that
        // cannot be signalled, such as one already gone, is not waited for.
        if (group > 0 && ::kill(-group, SIGTERM) == 0) {
            ending.push_back(group);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!ending.empty() && std::chrono::steady_clock::now() < deadline) {
        std::erase_if(ending, [](pid_t group) { return groupMembers(group).empty(); });
        if (!ending.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    for (const pid_t group : ending) {
        ::kill(-group, SIGKILL);
    }
}

}  // namespace standin::shell
