#pragma once

#include <string>
#include <vector>

namespace AOS::Dos {

// How long the host programs of a command may wait on a network peer that
// sends nothing (SYS_HostQuietSeconds, SYS_HostQuietPrograms): once nothing
// has moved for seconds (on their connections, through their reads and
// writes, or as work on the processor) while only the named programs run,
// the shell ends them, notes why on the error stream and says so to the
// caller (ExecutionResult::endedBySilence). 0 seconds: no limit.
struct HostSilenceLimit {
    int seconds = 0;
    std::vector<std::string> programs;
};

}  // namespace AOS::Dos
