#include "dos/shell/QuietWatch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include <functional>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "dos/shell/ProcessGroup.h"
#include "dos/shell/TcpConnections.h"

namespace standin::shell {

namespace {

// The system keeps a program's name to this many characters.
constexpr std::size_t KeptNameLength = 15;

// Bytes the process read and wrote through read and write calls of any
// kind of file (0 when the system does not tell).
std::uint64_t readAndWritten(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/io", static_cast<int>(pid));
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "re"), std::fclose);
    if (!file) {
        return 0;
    }
    std::uint64_t total = 0;
    char line[128];
    while (std::fgets(line, sizeof line, file.get()) != nullptr) {
        unsigned long long value = 0;
        if (std::sscanf(line, "rchar: %llu", &value) == 1 || std::sscanf(line, "wchar: %llu", &value) == 1) {
            total += value;
        }
    }
    return total;
}

// The numbers of the sockets the process holds.
void addSockets(pid_t pid, std::set<std::uint64_t>& sockets)
{
    const std::string drawer = "/proc/" + std::to_string(pid) + "/fd";
    const std::unique_ptr<DIR, int (*)(DIR*)> fds(::opendir(drawer.c_str()), ::closedir);
    if (!fds) {
        return;
    }
    while (const dirent* entry = ::readdir(fds.get())) {
        char link[128];
        const std::string path = drawer + "/" + entry->d_name;
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
        if (length <= 0) {
            continue;
        }
        link[length] = '\0';
        unsigned long long number = 0;
        if (std::sscanf(link, "socket:[%llu]", &number) == 1) {
            sockets.insert(number);
        }
    }
}

// How long the process's threads have waited for a processor while ready
// to run, in nanoseconds (/proc/PID/task/*/schedstat: time on a processor,
// time waiting on a run queue, slices); false when the system does not say.
bool runQueueWait(pid_t pid, std::uint64_t& waited)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    const std::unique_ptr<DIR, int (*)(DIR*)> drawer(::opendir(tasks.c_str()), ::closedir);
    if (!drawer) {
        return false;
    }
    bool told = false;
    while (const dirent* entry = ::readdir(drawer.get())) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "re"), std::fclose);
        unsigned long long running = 0;
        unsigned long long waiting = 0;
        if (file && std::fscanf(file.get(), "%llu %llu", &running, &waiting) == 2) {
            waited += waiting;
            told = true;
        }
    }
    return told;
}

// Whether a program of the group is one that git (or the program the shell
// started) waits on: the group's leader or a descendant of a watched
// program, every process between them still in the group. A program left
// behind (its parent gone, so it was given to another) is none.
bool waitedOn(const GroupMember& member, pid_t group, const std::map<pid_t, const GroupMember*>& members,
              const std::function<bool(const std::string&)>& watched)
{
    const GroupMember* current = &member;
    for (std::size_t steps = 0; steps <= members.size(); ++steps) {
        if (current->pid == group) {
            return true;
        }
        const auto parent = members.find(current->parent);
        if (parent == members.end()) {
            return false;
        }
        if (watched(parent->second->name)) {
            return true;
        }
        current = parent->second;
    }
    return false;
}

}  // namespace

QuietWatch::QuietWatch(pid_t group, QuietLimit limit)
    : group_(group), limit_(std::move(limit)), quietSince_(Clock::now()), lastLook_(quietSince_)
{
}

bool QuietWatch::named(const std::string& name) const
{
    for (const auto& program : limit_.programs) {
        if (program.substr(0, KeptNameLength) == name) {
            return true;
        }
    }
    return false;
}

bool QuietWatch::activity(std::uint64_t& count, std::map<pid_t, unsigned long long>& ticks,
                          std::map<pid_t, std::uint64_t>& waited, bool& ready) const
{
    const std::vector<GroupMember> members = groupMembers(group_);
    std::map<pid_t, const GroupMember*> byPid;
    for (const auto& member : members) {
        byPid[member.pid] = &member;
    }
    const auto watched = [this](const std::string& name) { return named(name); };
    std::set<std::uint64_t> sockets;
    count = 0;
    ready = false;
    bool waitTold = true;
    for (const auto& member : members) {
        if (!watched(member.name)) {
            // A hook, a helper or ssh that git waits on holds the count; a
            // program a hook left running has no say.
            if (waitedOn(member, group_, byPid, watched)) {
                return false;
            }
            continue;
        }
        count += readAndWritten(member.pid);
        ticks[member.pid] = member.processorTicks;
        addSockets(member.pid, sockets);
        waitTold = runQueueWait(member.pid, waited[member.pid]) && waitTold;
        ready = ready || member.state == 'R';
    }
    // Without the system's wait times, a program ready to run at the look
    // stands for one that waited.
    ready = ready && !waitTold;
    bool open = false;
    for (const auto& [socket, connection] : tcpConnections(sockets)) {
        open = open || connection.open;
        count += connection.bytesReceived + connection.bytesAcknowledged;
    }
    return open;
}

bool QuietWatch::worked(const std::map<pid_t, unsigned long long>& ticks, const std::map<pid_t, std::uint64_t>& waited,
                        bool ready, Clock::duration since) const
{
    if (ready) {
        return true;
    }
    unsigned long long used = 0;
    for (const auto& [pid, now] : ticks) {
        const auto before = lastTicks_.find(pid);
        const unsigned long long from = before != lastTicks_.end() ? before->second : 0;
        used += now > from ? now - from : 0;
    }
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) {
        return used > 0;
    }
    // A twentieth of the time: a program that only wakes to wait again is
    // charged a tick now and then, one that compresses about every tick.
    // Time spent ready to run, waiting for a processor that others keep
    // busy, is work too: a crowded machine gives a compressing git a
    // small share of its time, never none.
    std::uint64_t waitedNow = 0;
    for (const auto& [pid, now] : waited) {
        const auto before = lastWaited_.find(pid);
        const std::uint64_t from = before != lastWaited_.end() ? before->second : 0;
        waitedNow += now > from ? now - from : 0;
    }
    const auto usedTime = std::chrono::milliseconds(used * 1000 / static_cast<unsigned long long>(ticksPerSecond)) +
                          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(waitedNow));
    return usedTime * 20 >= since;
}

bool QuietWatch::quietTooLong()
{
    const Clock::time_point now = Clock::now();
    if (!active() || now - lastLook_ < std::chrono::seconds(1)) {
        return false;
    }
    const Clock::duration since = now - lastLook_;
    lastLook_ = now;
    std::uint64_t count = 0;
    std::map<pid_t, unsigned long long> ticks;
    std::map<pid_t, std::uint64_t> waited;
    bool ready = false;
    const bool counting = activity(count, ticks, waited, ready);
    const bool moved = !counting || count != lastActivity_ || worked(ticks, waited, ready, since);
    lastActivity_ = count;
    lastTicks_ = std::move(ticks);
    lastWaited_ = std::move(waited);
    if (moved) {
        quietSince_ = now;
        return false;
    }
    return now - quietSince_ >= std::chrono::seconds(limit_.seconds);
}

}  // namespace standin::shell
