#include "dos/bridge/ShellSession.h"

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

namespace standin::bridge {

namespace {

struct ProcessStat {
    char state = 0;
    int session = 0;
};

bool readStat(long pid, ProcessStat& stat)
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
    // pid (comm) state ppid pgrp session ...; comm may hold blanks.
    const char* after = std::strrchr(text, ')');
    int ppid = 0, group = 0;
    return after && std::sscanf(after + 1, " %c %d %d %d", &stat.state, &ppid, &group, &stat.session) == 4;
}

}  // namespace

int signalSession(pid_t session, int signal)
{
    // Jobs of an interactive shell lead groups of their own: only a walk
    // over every process finds them all.
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) {
        return 0;
    }
    int found = 0;
    while (const dirent* entry = ::readdir(proc.get())) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        ProcessStat stat;
        if (pid <= 0 || *end != '\0' || !readStat(pid, stat) || stat.session != session || stat.state == 'Z') {
            continue;
        }
        ++found;
        if (signal != 0) {
            ::kill(static_cast<pid_t>(pid), signal);
        }
    }
    return found;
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
