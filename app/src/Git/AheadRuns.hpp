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
// if it had started it then; a request asked twice needs two runs. Nothing
// that was started here shows anywhere until it is taken.
class AheadRuns {
public:
    AheadRuns() = default;
    AheadRuns(const AheadRuns&) = delete;
    AheadRuns& operator=(const AheadRuns&) = delete;
    ~AheadRuns() = default;

    void add(const GitRequest& request, GitService::StartedAttempt started);
    // The oldest run of this request, taken out; none when there is none.
    std::optional<GitService::StartedAttempt> take(const GitRequest& request);
    // Ends every run not taken: each is waited for (git may hold a lock
    // of the repository's) and its result shown nowhere.
    void end();
    std::size_t size() const { return runs.size(); }

private:
    struct Run {
        GitRequest request;
        GitService::StartedAttempt started;
    };
    std::vector<Run> runs;
};

}  // namespace Git
