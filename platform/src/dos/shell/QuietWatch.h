#ifndef STANDIN_DOS_SHELL_QUIETWATCH_H
#define STANDIN_DOS_SHELL_QUIETWATCH_H

// Watches a host program's process group for a peer that stopped answering
// (SYS_HostQuietSeconds, SYS_HostQuietPrograms): the group is due to end
// once it holds an open TCP connection and, for the given time, nothing
// moved, neither on its connections (bytes received, bytes the peer
// acknowledged) nor through any read or write of its programs, nor did its
// programs work on the processor. So a slow transfer, in either direction,
// or local work before or after it (git compressing objects it reads
// through memory maps, which no read count sees), goes on, and a connection
// that waits on a silent peer does not.
//
// A program ready to run that waits for a processor others keep busy
// counts as working: a crowded machine slows a compressing git, it does not
// make it silent.
//
// Only while no other program runs that git waits on: another program (a
// hook, a credential helper, ssh or a proxy with limits of its own, and
// what they start in turn) may wait for a person or keep its connection its
// own way, and the time starts again once it has gone. A program left
// running in the group by one that ended (a hook's "sleep 120 &") is
// nobody's to wait on and holds nothing up.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace standin::shell {

struct QuietLimit {
    int seconds = 0;  // 0: no watch
    std::vector<std::string> programs;
    // Set to 1 once the watch has ended the group (SYS_HostQuietEnded).
    std::int32_t* ended = nullptr;
};

class QuietWatch {
public:
    QuietWatch(pid_t group, QuietLimit limit);

    bool active() const { return limit_.seconds > 0; }
    int seconds() const { return limit_.seconds; }
    // Looks at the group (at most once a second): whether it has been
    // quiet for the limit.
    bool quietTooLong();

private:
    using Clock = std::chrono::steady_clock;

    bool named(const std::string& name) const;
    // The group's activity count, the processor ticks each of its watched
    // programs has used and the time their threads waited for a processor
    // (ready: one is ready to run where the system tells no such time), or
    // false when the watch does not count now (a program git waits on runs,
    // or no connection is open).
    bool activity(std::uint64_t& count, std::map<pid_t, unsigned long long>& ticks,
                  std::map<pid_t, std::uint64_t>& waited, bool& ready) const;
    // Whether the group worked on the processor since the last look, or
    // was ready to and waited for it: more than a program that only wakes
    // to wait again uses.
    bool worked(const std::map<pid_t, unsigned long long>& ticks, const std::map<pid_t, std::uint64_t>& waited,
                bool ready, Clock::duration since) const;

    pid_t group_;
    QuietLimit limit_;
    Clock::time_point quietSince_;
    Clock::time_point lastLook_;
    std::uint64_t lastActivity_ = 0;
    std::map<pid_t, unsigned long long> lastTicks_;
    std::map<pid_t, std::uint64_t> lastWaited_;
};

}  // namespace standin::shell

#endif
