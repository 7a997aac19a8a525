#include "dos/shell/QuietWatch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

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

bool QuietWatch::activity(std::uint64_t& count, std::map<pid_t, unsigned long long>& ticks) const
{
    const std::vector<GroupMember> members = groupMembers(group_);
    std::set<std::uint64_t> sockets;
    count = 0;
    for (const auto& member : members) {
        if (!named(member.name)) {
            return false;
        }
        count += readAndWritten(member.pid);
        ticks[member.pid] = member.processorTicks;
        addSockets(member.pid, sockets);
    }
    bool open = false;
    for (const auto& [socket, connection] : tcpConnections(sockets)) {
        open = open || connection.open;
        count += connection.bytesReceived + connection.bytesAcknowledged;
    }
    return open;
}

bool QuietWatch::worked(const std::map<pid_t, unsigned long long>& ticks, Clock::duration since) const
{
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
    const auto usedTime = std::chrono::milliseconds(used * 1000 / static_cast<unsigned long long>(ticksPerSecond));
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
    const bool counting = activity(count, ticks);
    const bool moved = !counting || count != lastActivity_ || worked(ticks, since);
    lastActivity_ = count;
    lastTicks_ = std::move(ticks);
    if (moved) {
        quietSince_ = now;
        return false;
    }
    return now - quietSince_ >= std::chrono::seconds(limit_.seconds);
}

}  // namespace standin::shell
