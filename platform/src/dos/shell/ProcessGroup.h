#ifndef STANDIN_DOS_SHELL_PROCESSGROUP_H
#define STANDIN_DOS_SHELL_PROCESSGROUP_H

// The host programs of one process group, as /proc shows them. The shell
// starts each host program in a session of its own, so the program leads a
// group that holds it and every descendant that did not leave it (git and
// the helpers it starts: git-remote-https, index-pack, ssh, hooks).

#include <string>
#include <vector>

#include <sys/types.h>

namespace standin::shell {

struct GroupMember {
    pid_t pid = 0;
    std::string name;  // as the system keeps it (at most 15 characters)
    unsigned long long processorTicks = 0;  // its own and its waited-for children's
    pid_t parent = 0;
    char state = 0;  // 'R' while it runs or waits for the processor
};

// The members of the group that have not ended (zombies are left out). A
// process that ends while it is read counts as gone.
std::vector<GroupMember> groupMembers(pid_t group);

// How long an ended group has between SIGTERM and SIGKILL: long enough for
// git to take its lock files away.
constexpr int EndGraceMs = 2000;

// SIGTERM to the group, so that git can take its lock files away; what is
// still there after graceMs gets SIGKILL.
void endGroup(pid_t group, int graceMs);
// The same for several groups at once, which share the grace.
void endGroups(const std::vector<pid_t>& groups, int graceMs);

}  // namespace standin::shell

#endif
