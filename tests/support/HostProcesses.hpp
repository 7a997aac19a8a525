#pragma once

// The host processes below the test's own, as /proc shows them, for tests
// that run real shells. A process may end while it is read: it then counts
// as gone, never as an error.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace hostprocesses {

struct Entry {
    pid_t parent = 0;
    char state = 0;
    pid_t group = 0;
    pid_t foreground = 0;  // the terminal's foreground group
    std::string name;
};

// /proc/<pid>/stat read whole; nothing when the process has gone.
inline std::optional<Entry> entry(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    const std::string line(text);
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    Entry e;
    int parent = 0, group = 0, session = 0, tty = 0, foreground = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d %d %d %d %d", &e.state, &parent, &group, &session, &tty,
                    &foreground) != 6)
        return std::nullopt;
    e.parent = parent;
    e.group = group;
    e.foreground = foreground;
    e.name = line.substr(open + 1, close - open - 1);
    return e;
}

// Gone, or a zombie (left to its parent or the system's init).
inline bool ended(pid_t pid) {
    const auto e = entry(pid);
    return !e || e->state == 'Z' || e->state == 'X';
}

// Every process below this one that has not ended, by pid.
inline std::map<pid_t, Entry> liveDescendants() {
    std::map<pid_t, Entry> table;
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* d = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(d->d_name));
            if (pid <= 0) continue;
            if (auto e = entry(pid)) table[pid] = *e;
        }
        ::closedir(proc);
    }
    std::map<pid_t, Entry> out;
    for (const auto& [pid, e] : table) {
        if (e.state == 'Z' || e.state == 'X') continue;
        for (pid_t up = e.parent; up > 1; up = table.count(up) ? table[up].parent : 0)
            if (up == ::getpid()) {
                out[pid] = e;
                break;
            }
    }
    return out;
}

// A program of that name below this one runs in its terminal's foreground
// (its group is the terminal's), where typed lines and break keys reach it.
inline bool inForeground(const std::string& name) {
    for (const auto& [pid, e] : liveDescendants())
        if (e.name == name && e.group == e.foreground) return true;
    return false;
}

}  // namespace hostprocesses
