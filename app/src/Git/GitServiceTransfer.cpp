// Commands that talk to a remote: nothing waits for ever on a remote that
// stopped answering.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "AOS/StringUtils.hpp"
#include "Git/Command.hpp"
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

// One word of a command line: where it begins and its text without the
// shell's quoting.
struct LineWord {
    std::size_t begin;
    std::string text;
};

// The word of a command line that begins at or after from, as the shell
// parts them (blanks between words, double quotes around a word that holds
// them, "*" escaping the next character inside); from moves past it. Empty
// text and begin npos at the line's end.
LineWord nextWord(const std::string& line, std::size_t& from)
{
    while (from < line.size() && line[from] == ' ') {
        ++from;
    }
    if (from == line.size()) {
        return {std::string::npos, {}};
    }
    LineWord word{from, {}};
    bool quoted = false;
    for (; from < line.size() && (quoted || line[from] != ' '); ++from) {
        if (line[from] == '"') {
            quoted = !quoted;
        } else if (quoted && line[from] == '*' && from + 1 < line.size()) {
            word.text += line[++from];
        } else {
            word.text += line[from];
        }
    }
    return word;
}

// git's own options that take the next word as their value.
bool takesValue(const std::string& option)
{
    static const std::set<std::string> options = {"-c", "-C", "--git-dir", "--work-tree", "--namespace",
                                                  "--config-env", "--super-prefix"};
    return options.count(option) != 0;
}

// Where git's command begins in a line that talks to a remote, else npos.
// The commands that open a connection: their own, and those of remote and
// submodule that fetch or ask a remote.
std::size_t remoteCommandAt(const std::string& line)
{
    static const std::set<std::string> commands = {"clone", "fetch", "ls-remote", "pull", "push"};
    static const std::set<std::string> remoteCommands = {"update", "prune", "show", "set-head"};
    static const std::set<std::string> submoduleCommands = {"update", "sync"};
    std::size_t from = 0;
    LineWord word = nextWord(line, from);
    // "run git": a command the shell leaves running.
    if (word.text == "run") {
        word = nextWord(line, from);
    }
    if (word.text != "git") {
        return std::string::npos;
    }
    word = nextWord(line, from);
    while (word.text.starts_with('-')) {
        if (takesValue(word.text)) {
            nextWord(line, from);
        }
        word = nextWord(line, from);
    }
    const std::string next = nextWord(line, from).text;
    if (commands.count(word.text) != 0 || (word.text == "remote" && remoteCommands.count(next) != 0) ||
        (word.text == "submodule" && submoduleCommands.count(next) != 0)) {
        return word.begin;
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
                                                      const std::vector<std::string>& variables)
{
    const std::size_t at = remoteCommandAt(lineRun);
    if (at == std::string::npos) {
        return {lineRun, {}};
    }
    // Asked where the command runs, so that the repository's own
    // configuration counts; an unset key is no failure (code 1).
    const auto user = runLine(userSettingsLine(), directory, errorPrefixes(), notSetCode, variables);
    const std::string userSettings = isClean(user) ? user.output.text : std::string();
    return {lineRun.substr(0, at) + transferSettings(userSettings) + lineRun.substr(at),
            RemoteQuietLimit::forUser(userSettings, stallSeconds)};
}

bool GitService::talksToRemote(const std::string& commandLine)
{
    return remoteCommandAt(commandLine) != std::string::npos;
}

}  // namespace Git
