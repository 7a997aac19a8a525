#pragma once

#include <vector>

#include "Git/GitRequest.hpp"

class Repository;

// While it lives, the git questions that the first window's views ask of
// the current repository when the start is published (AppStarted) run
// ahead, beside each other and beside the building of the windows; each
// view then takes its answer as if git had started when it asked, so the
// output log and the events stay as they were. What no view took is ended
// with the start (AppCore::run) or, at the latest, with the scope.
class StartAheadScope {
public:
    StartAheadScope();
    ~StartAheadScope();

    StartAheadScope(const StartAheadScope&) = delete;
    StartAheadScope& operator=(const StartAheadScope&) = delete;

    // The requests, in the order they are started: the slowest first (the
    // working tree's status, the history's first page), then the others.
    static std::vector<Git::GitRequest> requests(const Repository& repository);
};
