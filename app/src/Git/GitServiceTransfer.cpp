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
#include "Git/RemoteSilenceLimit.hpp"
#include "Git/UserTransferSettings.hpp"

namespace Git {

namespace {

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

const std::string GitService::stalledPushLine =
    "The remote may have taken the push before it stopped answering: a Fetch will show whether it did.";

int GitService::silenceSeconds()
{
    // Tests set a shorter time (never a longer one), so that a silent
    // remote ends in seconds.
    if (const char* given = std::getenv(testSilenceVariable); given != nullptr && *given != '\0') {
        const int seconds = std::atoi(given);
        if (seconds > 0 && seconds < stallSeconds) {
            return seconds;
        }
    }
    return stallSeconds;
}

std::string GitService::transferSettings(const UserTransferSettings& user)
{
    if (user.ssh) {
        return {};
    }
    // A peer that takes the connection and never greets ends at the
    // connection's time-out, one that falls silent later once it has
    // missed two keep-alives.
    const int seconds = silenceSeconds();
    const std::string interval = std::to_string(seconds > 1 ? seconds / 2 : 1);
    return "-c \"core.sshCommand=ssh -o ConnectTimeout=" + std::to_string(seconds) +
           " -o ServerAliveInterval=" + interval + " -o ServerAliveCountMax=2\" ";
}

bool GitService::isStalledTransfer(const AOS::Dos::ExecutionResult& result)
{
    if (result.endedBySilence) {
        return true;
    }
    // The ends that curl (the user's own low-speed limit) and ssh (the
    // program's options) tell of: a hook cannot print these in their place,
    // as its lines come after "remote: ".
    const std::string& text = result.error.text;
    for (const auto& line : StringUtils::splitLines(text)) {
        if (line.starts_with("remote:")) {
            continue;
        }
        if (line.find("Operation too slow") != std::string::npos ||
            line.find("timed out during banner exchange") != std::string::npos) {
            return true;
        }
        const auto timeout = line.find("Timeout, server ");
        if (timeout != std::string::npos && line.find("not responding", timeout) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool GitService::isPush(const std::string& commandLine)
{
    const std::vector<std::string> command = gitCommandWords(commandLine);
    return !command.empty() && command.front() == "push";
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
    auto asked = AOS::Dos::BackgroundCommand(UserTransferSettings::configLine(), directory, environment).finish({});
    judge(asked, errorPrefixes(), notSetCode);
    const UserTransferSettings user = UserTransferSettings::read(isClean(asked) ? asked.output.text : std::string());
    return {lineRun.substr(0, at) + transferSettings(user) + lineRun.substr(at),
            RemoteSilenceLimit::forUser(user, silenceSeconds())};
}

bool GitService::talksToRemote(const std::string& commandLine)
{
    return opensConnection(gitCommandWords(commandLine));
}

}  // namespace Git
