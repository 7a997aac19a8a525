/*
 * Keeps started git runs in a list, matched by equal request, and counts the askers of each. A run
 * enters with one asker, gains one with each share and loses one with each take; it leaves the
 * list with its last asker, or when all are ended together.
 */
#include "Git/AheadRuns.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Git {

void AheadRuns::add(const GitRequest& request, GitService::StartedAttempt started)
{
    runs.push_back({request, std::move(started), std::nullopt, 1});
}

bool AheadRuns::share(const GitRequest& request)
{
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const Run& run) { return run.request == request; });
    if (found == runs.end()) {
        return false;
    }
    ++found->askers;
    return true;
}

std::optional<GitService::StartedAttempt> AheadRuns::take(const GitRequest& request)
{
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const Run& run) { return run.request == request; });
    if (found == runs.end()) {
        return std::nullopt;
    }
    // A sole asker gets the live run itself. The second test matters for a shared run: after the
    // first of two takes one asker is left, but started is empty and the stored answer must serve.
    if (found->askers == 1 && found->started) {
        std::optional<GitService::StartedAttempt> taken = std::move(found->started);
        runs.erase(found);
        return taken;
    }
    // Started held: its end shows nothing; each asker shows the answer.
    if (!found->finished) {
        found->finished = found->started->finish();
        found->started.reset();
    }
    // Copied, since later askers need it too and erasing the run below destroys it.
    GitService::Attempt answer = *found->finished;
    if (--found->askers == 0) {
        runs.erase(found);
    }
    return GitService::StartedAttempt::ended(std::move(answer));
}

void AheadRuns::end()
{
    // Moved out first: the runs' ends wait for git, and nothing may find
    // one of them meanwhile.
    std::vector<Run> ending = std::move(runs);
    runs.clear();
}

std::size_t AheadRuns::size() const
{
    // Counts askers, not runs: one run shared once and one unshared give 2 + 1 = 3.
    return std::accumulate(runs.begin(), runs.end(), std::size_t{0},
                           [](std::size_t sum, const Run& run) { return sum + static_cast<std::size_t>(run.askers); });
}

}  // namespace Git
