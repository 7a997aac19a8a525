#include "dos/shell/ProcessGroup.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace standin::shell {

namespace {

struct MemberStat {
    char state = 0;
    int group = 0;
    std::string name;
};

bool readMemberStat(long pid, MemberStat& stat)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) {
        return false;
    }
    text[n] = '\0';
    // pid (comm) state ppid pgrp ...; comm may hold blanks and parentheses.
    const char* open = std::strchr(text, '(');
    const char* close = std::strrchr(text, ')');
    int parent = 0;
    if (open == nullptr || close == nullptr || close < open ||
        std::sscanf(close + 1, " %c %d %d", &stat.state, &parent, &stat.group) != 3) {
        return false;
    }
    stat.name.assign(open + 1, close);
    return true;
}

}  // namespace

std::vector<GroupMember> groupMembers(pid_t group)
{
    std::vector<GroupMember> members;
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc || group <= 0) {
        return members;
    }
    while (const dirent* entry = ::readdir(proc.get())) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        MemberStat stat;
        if (pid <= 0 || *end != '\0' || !readMemberStat(pid, stat) || stat.group != group || stat.state == 'Z' ||
            stat.state == 'X') {
            continue;
        }
        members.push_back({static_cast<pid_t>(pid), std::move(stat.name)});
    }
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
