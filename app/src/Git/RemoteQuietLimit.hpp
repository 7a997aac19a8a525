#pragma once

#include <string>

#include "AOS/Dos/ExecutionResult.hpp"
#include "AOS/Dos/HostQuietLimit.hpp"

namespace Git {

// The limit on a silent remote for the transports that git has no setting
// for: git:// waits for ever, and curl's low-speed check starts only once
// a connection is made, so an https remote that never finishes its
// handshake would hold git for curl's five minutes. The shell ends a
// remote-talking git once its connection has been quiet for the time,
// counting only while git's own programs run in its group: a hook, a
// credential helper or ssh (bounded by its own options) stops the count.
// git's http helpers are watched only while the user sets no low-speed
// limit of their own (configuration or environment), which then wins.
class RemoteQuietLimit {
public:
    // userSettings: git config --get-regexp lines of the user's transfer
    // settings (see GitService::transferSettings).
    static AOS::Dos::HostQuietLimit forUser(const std::string& userSettings, int seconds);
    // Whether the shell ended the run for that reason.
    static bool endedRun(const AOS::Dos::ExecutionResult& result);
};

}  // namespace Git
