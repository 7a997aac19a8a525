#include "Git/AheadRuns.hpp"

#include <algorithm>
#include <utility>

namespace Git {

void AheadRuns::add(const GitRequest& request, GitService::StartedAttempt started)
{
    runs.push_back({request, std::move(started)});
}

std::optional<GitService::StartedAttempt> AheadRuns::take(const GitRequest& request)
{
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const Run& run) { return run.request == request; });
    if (found == runs.end()) {
        return std::nullopt;
    }
    std::optional<GitService::StartedAttempt> taken(std::move(found->started));
    runs.erase(found);
    return taken;
}

void AheadRuns::end()
{
    // Moved out first: the runs' ends wait for git, and nothing may find
    // one of them meanwhile.
    std::vector<Run> ending = std::move(runs);
    runs.clear();
}

}  // namespace Git
