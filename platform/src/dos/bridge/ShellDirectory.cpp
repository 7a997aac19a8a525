/*
 * Reports where the shell's terminal is working, read from /proc links, or the stored start
 * directory when none can be read.
 */
#include "dos/bridge/ShellDirectory.h"

#include <cstdio>

#include <unistd.h>

namespace standin::bridge {

std::string ShellDirectory::now()
{
    std::lock_guard lock(mutex);
    if (shell > 0) {
        const pid_t group = master >= 0 ? ::tcgetpgrp(master) : -1;
        // The foreground group's id serves as its leader's pid; if that link is unreadable, the
        // shell's own is tried.
        for (const pid_t pid : {group, shell}) {
            if (pid <= 0) {
                continue;
            }
            char link[64];
            std::snprintf(link, sizeof link, "/proc/%d/cwd", static_cast<int>(pid));
            char target[4096];
            // readlink adds no terminator, so one byte stays free.
            const ssize_t n = ::readlink(link, target, sizeof target - 1);
            if (n > 0) {
                target[n] = '\0';
                if (target[0] == '/') {
                    return target;
                }
            }
        }
    }
    return start;
}

}  // namespace standin::bridge
