#pragma once

#include <optional>

#include "Git/GitService.hpp"

namespace Git {

// The questions to git that every start asks and that need no repository
// (git's version, its list of commands), started before the windows are
// built so that git answers while they are. Each is taken once, by the
// first ask; one never taken is waited for when the holder ends.
class EarlyQueries {
public:
    void start(const GitService& service);
    // Drops what was started (waiting for git): the answers must come from
    // elsewhere from now on.
    void drop();

    std::optional<GitService::StartedAttempt> takeVersion();
    std::optional<GitService::StartedAttempt> takeHelpAll();

private:
    std::optional<GitService::StartedAttempt> version;
    std::optional<GitService::StartedAttempt> helpAll;
};

}  // namespace Git
