#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Git/GitRequest.hpp"
#include "Git/GitService.hpp"

namespace Git {

// git runs started before an operation asks for them, so that git answers
// while the program does other work (the start's questions, while the
// windows are built). Each is handed to the first start of the very same
// request (GitService::start), which shows its command line and result as
// if it had started it then. A request that is to be asked twice runs
// once, and both askers get its answer. Nothing that was started here
// shows anywhere until it is taken.
class AheadRuns {
public:
    AheadRuns() = default;
    AheadRuns(const AheadRuns&) = delete;
    AheadRuns& operator=(const AheadRuns&) = delete;
    ~AheadRuns() = default;

    void add(const GitRequest& request, GitService::StartedAttempt started);
    // One asker more for the run of an equal request, when there is one.
    bool share(const GitRequest& request);
    // The answer for one asker of this request; none when no run is kept
    // for it. Its last asker takes the run out.
    std::optional<GitService::StartedAttempt> take(const GitRequest& request);
    // Ends every run not taken: each is waited for (git may hold a lock
    // of the repository's) and its result shown nowhere.
    void end();
    // The askers still to come.
    std::size_t size() const;

private:
    struct Run {
        GitRequest request;
        std::optional<GitService::StartedAttempt> started;
        // Once a first of several askers has taken it.
        std::optional<GitService::Attempt> finished;
        int askers = 1;
    };
    std::vector<Run> runs;
};

}  // namespace Git
