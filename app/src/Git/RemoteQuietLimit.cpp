/*
 * Chooses the programs whose silence counts against the limit before a run, and tells from the
 * error text afterwards whether the limit ended it.
 */
#include "Git/RemoteQuietLimit.hpp"

#include <cstdlib>

#include "AOS/StringUtils.hpp"

namespace Git {

namespace {

// The shell's note for a program its quiet limit ended.
const std::string quietEndNote = " ended: nothing moved on its connection for ";

bool setsLowSpeedLimit(const std::string& userSettings)
{
    for (const auto& line : StringUtils::splitLines(userSettings)) {
        // The key is the text before the first blank. Matching its end also accepts keys for one
        // address, "http.<url>.lowspeedlimit"; git prints the variable name in lower case.
        const std::string key = line.substr(0, line.find(' '));
        if (key.ends_with(".lowspeedlimit") || key.ends_with(".lowspeedtime")) {
            return true;
        }
    }
    for (const char* name : {"GIT_HTTP_LOW_SPEED_LIMIT", "GIT_HTTP_LOW_SPEED_TIME"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

AOS::Dos::HostQuietLimit RemoteQuietLimit::forUser(const std::string& userSettings, int seconds)
{
    // git itself speaks git:// (clone, fetch, push and their index-pack).
    AOS::Dos::HostQuietLimit limit{seconds, {"git"}};
    // The user's own limit removes only the helpers; "git" stays in the list either way.
    if (!setsLowSpeedLimit(userSettings)) {
        for (const char* helper : {"git-remote-http", "git-remote-https", "git-remote-ftp", "git-remote-ftps"}) {
            limit.programs.emplace_back(helper);
        }
    }
    return limit;
}

bool RemoteQuietLimit::endedRun(const AOS::Dos::ExecutionResult& result)
{
    return result.error.text.find(quietEndNote) != std::string::npos;
}

}  // namespace Git
