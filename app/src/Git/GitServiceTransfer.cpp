// Commands that talk to a remote: nothing waits for ever on a remote that
// stopped answering.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AOS/Dos/BackgroundCommand.hpp"
#include "AOS/StringUtils.hpp"
#include "Git/Command.hpp"
#include "Git/GitCommandWords.hpp"
#include "Git/GitService.hpp"
#include "Git/RemoteQuietLimit.hpp"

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

// Whether git's command (its words, gitCommandWords) opens a connection:
// its own, and those of remote and submodule that fetch, clone or ask a
// remote.
bool opensConnection(const std::vector<std::string>& command)
{
    static const std::set<std::string> commands = {"clone", "fetch", "ls-remote", "pull", "push"};
    static const std::set<std::string> remoteCommands = {"update", "prune", "show", "set-head"};
    static const std::set<std::string> submoduleCommands = {"update", "sync", "add"};
    if (command.empty()) {
        return false;
    }
    if (commands.count(command.front()) != 0) {
        return true;
    }
    // The subcommand, after the options of remote or submodule themselves.
    std::size_t at = 1;
    while (at < command.size() && command[at].starts_with('-')) {
        ++at;
    }
    if (at >= command.size()) {
        return false;
    }
    const std::string& sub = command[at];
    if (command.front() == "remote") {
        if (sub == "add") {
            // remote add fetches the new remote at once with -f.
            for (std::size_t i = at + 1; i < command.size() && command[i] != "--"; ++i) {
                if (command[i] == "-f" || command[i] == "--fetch") {
                    return true;
                }
            }
            return false;
        }
        return remoteCommands.count(sub) != 0;
    }
    return command.front() == "submodule" && submoduleCommands.count(sub) != 0;
}

// Where the transfer settings go in a line run: right after its leading
// "git " (or "run git "), among git's own options; npos for another line.
std::size_t settingsPlace(const std::string& line)
{
    for (const std::string start : {"git ", "run git "}) {
        if (line.compare(0, start.size(), start) == 0) {
            return start.size();
        }
    }
    return std::string::npos;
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
    if (RemoteQuietLimit::endedRun(result)) {
        return true;
    }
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

GitService::TransferRun GitService::withTransferLimits(const std::string& lineRun, const std::string& directory,
                                                       const std::vector<std::string>& environment)
{
    const std::size_t at = settingsPlace(lineRun);
    if (at == std::string::npos || !talksToRemote(lineRun)) {
        return {lineRun, {}};
    }
    // Asked where the command runs, with its environment, so that the
    // repository's own configuration counts; an unset key is no failure
    // (code 1).
    auto user = AOS::Dos::BackgroundCommand(userSettingsLine(), directory, environment).finish({});
    judge(user, errorPrefixes(), notSetCode);
    const std::string userSettings = isClean(user) ? user.output.text : std::string();
    return {lineRun.substr(0, at) + transferSettings(userSettings) + lineRun.substr(at),
            RemoteQuietLimit::forUser(userSettings, stallSeconds)};
}

bool GitService::talksToRemote(const std::string& commandLine)
{
    return opensConnection(gitCommandWords(commandLine));
}

}  // namespace Git
