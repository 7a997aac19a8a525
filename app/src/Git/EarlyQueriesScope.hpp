#pragma once

namespace Git {

// While it lives, git's answers to the questions of every start run in the
// background (ServiceManagerCore::startEarlyQueries); what was not taken
// when it ends is waited for then, while the platform still stands.
class EarlyQueriesScope {
public:
    EarlyQueriesScope();
    ~EarlyQueriesScope();

    EarlyQueriesScope(const EarlyQueriesScope&) = delete;
    EarlyQueriesScope& operator=(const EarlyQueriesScope&) = delete;
};

}  // namespace Git
