#pragma once

#include <string>
#include <vector>

namespace AOS::Dos {

// How long the host programs of a command may wait on a network peer that
// sends nothing (SYS_HostQuietSeconds, SYS_HostQuietPrograms): once nothing
// has moved for seconds while only the named programs run, the shell ends
// them and notes why on the error stream. 0 seconds: no limit.
struct HostQuietLimit {
    int seconds = 0;
    std::vector<std::string> programs;
};

}  // namespace AOS::Dos
