// Transfers with a remote: nothing waits for ever on a remote that stopped
// answering.

#include <cstdlib>
#include <string>

#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"

namespace Git {

namespace {

// The user's own settings of how long a transfer may stall, and of the ssh
// that git starts (a variant other than OpenSSH takes no -o options).
std::string userSettingsLine()
{
    return Command::fill("git config --get-regexp {}",
                         {Command::text("^(http\\..*lowspeed(limit|time)|core\\.sshcommand|ssh\\.variant)$")});
}

bool setsKey(const std::string& userSettings, const std::string& keyEnd)
{
    for (const auto& line : StringUtils::splitLines(userSettings)) {
        const std::string key = line.substr(0, line.find(' '));
        if (key.ends_with(keyEnd)) {
            return true;
        }
    }
    return false;
}

bool inEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

const std::string GitService::stalledRemoteLine =
    "The remote stopped answering: nothing came from it for a while, so git ended the transfer.";

std::string GitService::transferSettings(const std::string& userSettings)
{
    const std::string seconds = std::to_string(stallSeconds);
    std::string settings;
    // curl ends a transfer that moved less than the limit (bytes a second)
    // during the time; git's GIT_HTTP_LOW_SPEED_* still win over these.
    if (!setsKey(userSettings, ".lowspeedlimit")) {
        settings += "-c http.lowSpeedLimit=1 ";
    }
    if (!setsKey(userSettings, ".lowspeedtime")) {
        settings += "-c http.lowSpeedTime=" + seconds + " ";
    }
    // core.sshCommand would win over the user's GIT_SSH, and ours would not
    // suit another variant of ssh.
    if (!setsKey(userSettings, "core.sshcommand") && !setsKey(userSettings, "ssh.variant") &&
        !inEnvironment("GIT_SSH") && !inEnvironment("GIT_SSH_COMMAND") && !inEnvironment("GIT_SSH_VARIANT")) {
        // A peer that takes the connection and never greets ends at the
        // connection's time-out, one that falls silent later once it has
        // missed two keep-alives.
        const std::string interval = std::to_string(stallSeconds / 2);
        settings += "-c \"core.sshCommand=ssh -o ConnectTimeout=" + seconds + " -o ServerAliveInterval=" + interval +
                    " -o ServerAliveCountMax=2\" ";
    }
    return settings;
}

bool GitService::isStalledTransfer(const AOS::Dos::ExecutionResult& result)
{
    const std::string& text = result.error.text;
    if (text.find("Operation too slow") != std::string::npos) {
        return true;
    }
    if (text.find("timed out during banner exchange") != std::string::npos) {
        return true;
    }
    const auto timeout = text.find("Timeout, server ");
    return timeout != std::string::npos && text.find("not responding", timeout) != std::string::npos;
}

AOS::Dos::ExecutionResult GitService::runTransfer(const Repository* repository, const std::string& commandLine) const
{
    // Asked where the transfer runs, so that the repository's own
    // configuration counts; an unset key is no failure (code 1).
    const std::string query = userSettingsLine();
    trace("$> ", query);
    const auto user = repository != nullptr
                          ? runLine(query, FileUtils::addPathSeparator(repository->path), errorPrefixes(),
                                    notSetCode, confinedTo(*repository).variables)
                          : runLine(query, "PROGDIR:", errorPrefixes(), notSetCode);
    const std::string userSettings = isClean(user) ? user.output.text : std::string();

    auto result = runAround(repository, commandLine, false, Surroundings{{}, transferSettings(userSettings)});
    if (!isClean(result) && isStalledTransfer(result)) {
        publishRefusal(stalledRemoteLine);
    }
    return result;
}

}  // namespace Git
