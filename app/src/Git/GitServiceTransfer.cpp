// Commands that talk to a remote: nothing waits for ever on a remote that
// stopped answering.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AOS/Dos/BackgroundCommand.hpp"
#include "Git/Ceiling.hpp"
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

// The address a clone line names (its first word after clone's options).
std::string cloneAddress(const std::vector<std::string>& command)
{
    for (std::size_t i = 1; i < command.size(); ++i) {
        if (command[i] == "--") {
            return i + 1 < command.size() ? command[i + 1] : std::string();
        }
        if (!command[i].starts_with('-')) {
            return command[i];
        }
    }
    return {};
}

// Whether git applies the user's low-speed limit to every address of git's
// http helpers the line may reach: the address a clone names, as git
// rewrites it, or every address of the repository's remotes (fetch and
// push, rewritten). ask runs a git line in the command's drawer and gives
// its output.
template <typename Ask>
bool lowSpeedEverywhere(const std::string& lineRun, Ask ask)
{
    const std::vector<std::string> command = gitCommandWords(lineRun);
    std::vector<std::string> addresses;
    if (!command.empty() && command.front() == "clone") {
        const std::string named = cloneAddress(command);
        std::string rewritten = named.empty() ? std::string()
                                              : ask(Command::fill("git ls-remote --get-url {}", {Command::text(named)}));
        while (!rewritten.empty() && (rewritten.back() == '\n' || rewritten.back() == '\r')) {
            rewritten.pop_back();
        }
        if (!rewritten.empty()) {
            addresses.push_back(rewritten);
        }
    } else {
        addresses = UserTransferSettings::remoteAddresses(ask(Command::remoteVerbose));
    }
    if (addresses.empty()) {
        return false;
    }
    for (const std::string& address : addresses) {
        if (UserTransferSettings::usesHttpHelpers(address) &&
            !UserTransferSettings::lowSpeedFor(address, ask(UserTransferSettings::urlmatchLine(address)))) {
            return false;
        }
    }
    return true;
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
    // Told by the shell, never read from a text: a local hook, a credential
    // helper or the remote can print anything. Where curl (the user's own
    // limit) or ssh (its options) ended the transfer, their own lines and
    // git's say so.
    return result.endedBySilence;
}

bool GitService::isPush(const std::string& commandLine)
{
    const std::vector<std::string> command = gitCommandWords(commandLine);
    return !command.empty() && command.front() == "push";
}

GitService::TransferRun GitService::withTransferLimits(const std::string& lineRun, const std::string& directory,
                                                       const Ceiling* ceiling,
                                                       const std::vector<std::string>& environment)
{
    const std::size_t at = settingsPlace(lineRun);
    if (at == std::string::npos || !talksToRemote(lineRun)) {
        return {lineRun, {}};
    }
    // Asked where the command runs, with its environment, so that the
    // repository's own configuration counts; an unset key is no failure
    // (code 1).
    const auto ask = [&](const std::string& line) {
        auto asked = startedIn(line, directory, ceiling, environment, {})->finish({});
        judge(asked, errorPrefixes(), notSetCode);
        return isClean(asked) ? asked.output.text : std::string();
    };
    UserTransferSettings user = UserTransferSettings::read(ask(UserTransferSettings::configLine()));
    if (!user.lowSpeed && user.lowSpeedKeys) {
        user.lowSpeed = lowSpeedEverywhere(lineRun, ask);
    }
    return {lineRun.substr(0, at) + transferSettings(user) + lineRun.substr(at),
            RemoteSilenceLimit::forUser(user, silenceSeconds())};
}

bool GitService::talksToRemote(const std::string& commandLine)
{
    return opensConnection(gitCommandWords(commandLine));
}

}  // namespace Git
