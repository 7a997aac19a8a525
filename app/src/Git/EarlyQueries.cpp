/*
 * Holds up to two git queries started ahead of need; start skips a slot that is still filled, and
 * taking empties it.
 */
#include "Git/EarlyQueries.hpp"

#include <utility>

namespace Git {

namespace {

std::optional<GitService::StartedAttempt> takenFrom(std::optional<GitService::StartedAttempt>& held)
{
    std::optional<GitService::StartedAttempt> out = std::move(held);
    // A moved-from optional still counts as filled; without this a second take would return a
    // hollow attempt.
    held.reset();
    return out;
}

}  // namespace

void EarlyQueries::start(const GitService& service)
{
    if (!version) {
        version = service.startVersion();
    }
    if (!helpAll) {
        helpAll = service.startHelpAll();
    }
}

void EarlyQueries::drop()
{
    version.reset();
    helpAll.reset();
}

std::optional<GitService::StartedAttempt> EarlyQueries::takeVersion()
{
    return takenFrom(version);
}

std::optional<GitService::StartedAttempt> EarlyQueries::takeHelpAll()
{
    return takenFrom(helpAll);
}

}  // namespace Git
