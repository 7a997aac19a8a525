/*
 * Walks the numeric entries of /proc, parses each one's stat line into a HostProcess and hands it
 * to the caller's function, silently passing over a process whose file cannot be opened, read or
 * parsed.
 */
#include "dos/proc/HostProcesses.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace standin::proc {

namespace {

bool readHostProcess(long pid, HostProcess& process)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char text[512];
    // One byte stays free for the terminator that the string functions below need.
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) {
        return false;
    }
    text[n] = '\0';
    // pid (comm) state ppid pgrp session ...; comm may hold blanks and
    // parentheses, so the last ")" ends it.
    const char* open = std::strchr(text, '(');
    const char* close = std::strrchr(text, ')');
    if (open == nullptr || close == nullptr || close < open ||
        std::sscanf(close + 1, " %c %d %d %d", &process.state, &process.parent, &process.group,
                    &process.session) != 4) {
        return false;
    }
    // ... tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    // cutime cstime.
    unsigned long long times[4] = {};
    // Starred fields are skipped and not counted by sscanf, so 4 means all the times were read.
    // Otherwise processorTicks stays 0 and the process is still reported.
    if (std::sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu", &times[0],
                    &times[1], &times[2], &times[3]) == 4) {
        process.processorTicks = times[0] + times[1] + times[2] + times[3];
    }
    process.pid = static_cast<pid_t>(pid);
    // The range leaves out both outer parentheses: "7 (a) b) S 1 7 7" gives the name "a) b".
    process.name.assign(open + 1, close);
    return true;
}

}  // namespace

void forEachHostProcess(const std::function<void(const HostProcess&)>& visit)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir("/proc"), ::closedir);
    if (!listing) {
        return;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        HostProcess process;
        // strtol gives 0 for a name such as "self", and the end check rejects digits followed by
        // other characters.
        if (pid > 0 && *end == '\0' && readHostProcess(pid, process)) {
            visit(process);
        }
    }
}

}  // namespace standin::proc
