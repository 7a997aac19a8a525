// Configuration, help and repository creation of the git service.

#include <iostream>
#include <string>

#include "AOS/Dos/HostEditor.hpp"
#include "AOS/Dos/HostPath.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/SubCommandParser.hpp"

namespace Git {

namespace {

const std::vector<std::string> initMessages = {"Initialized empty Git repository in",
                                               "Reinitialized existing Git repository in"};

// The host form of a platform path that git is handed as a path argument.
// Only a path with a device or assign name is converted: a relative path is
// git's to resolve against the directory it runs in, not ours against the
// program's current directory. A relative path that begins with "-" is
// written "./-..." so that git can never read it as an option.
std::string gitPathArgument(const std::string& platformPath)
{
    std::string path = platformPath.find(':') == std::string::npos ? platformPath
                                                                   : AOS::Dos::hostPath(platformPath);
    if (!path.empty() && path.front() == '-') {
        path.insert(0, "./");
    }
    return path;
}

std::string trimmedIfClean(const AOS::Dos::ExecutionResult& result)
{
    if (!GitService::isClean(result)) {
        return {};
    }
    std::string text = result.output.text;
    return StringUtils::trim(text);
}

// The set form for a value, the unset form for an empty value (a value of
// blanks is a value).
std::string configLine(const std::string& setTemplate, const std::string& unsetTemplate, const std::string& key,
                       const std::string& value)
{
    if (value.empty()) {
        return Command::fill(unsetTemplate, {Command::text(key)});
    }
    return Command::fill(setTemplate, {Command::text(key), Command::text(value)});
}

// Unsetting a key that is not set leaves it unset, as asked.
int configAnswerCode(const std::string& value)
{
    return value.empty() ? GitService::nothingToUnsetCode : GitService::noAnswerCode;
}

}  // namespace

std::string GitService::getRepositoryName(const std::string& path) const
{
    traceSignature("virtual std::string Git::GitService::getRepositoryName(const string&) const");
    std::string name = path;
    for (auto& c : name) {
        if (c == '/' || c == ':') {
            c = ' ';
        }
    }
    StringUtils::trim(name);
    const auto blank = name.rfind(' ');
    return blank == std::string::npos ? name : name.substr(blank + 1);
}

std::string GitService::version() const
{
    traceSignature("virtual std::string Git::GitService::version() const");
    const auto result = runGlobal(Command::version, false);
    return isClean(result) ? result.output.text : std::string();
}

std::vector<SubCommand> GitService::helpAll() const
{
    traceSignature("virtual std::vector<Git::SubCommand> Git::GitService::helpAll() const");
    const auto result = runGlobal(Command::helpAll, true);
    if (!isClean(result)) {
        return {};
    }
    return parseTraced([&](std::ostream* trace) {
        return Parsers::SubCommandParser::parse(result.output.text, trace);
    });
}

GitService::StartedAttempt GitService::startVersion() const
{
    return start(requestGlobal(Command::version).published(Publishing::Held));
}

std::string GitService::versionOf(StartedAttempt started) const
{
    traceSignature("virtual std::string Git::GitService::version() const");
    const Attempt attempt = started.finish();
    publishAttempt(attempt, false);
    return isClean(attempt.result) ? attempt.result.output.text : std::string();
}

GitService::StartedAttempt GitService::startHelpAll() const
{
    return start(requestGlobal(Command::helpAll).quietly().published(Publishing::Held));
}

std::vector<SubCommand> GitService::helpAllOf(StartedAttempt started) const
{
    traceSignature("virtual std::vector<Git::SubCommand> Git::GitService::helpAll() const");
    const Attempt attempt = started.finish();
    publishAttempt(attempt, true);
    if (!isClean(attempt.result)) {
        return {};
    }
    return parseTraced([&](std::ostream* trace) {
        return Parsers::SubCommandParser::parse(attempt.result.output.text, trace);
    });
}

std::string GitService::help(const std::string& command) const
{
    traceSignature("virtual std::string Git::GitService::help(const string&) const");
    if (refuseOption("command name", command)) {
        return {};
    }
    const auto result = runGlobal(Command::fill(Command::help, {Command::text(command)}), true);
    return isClean(result) ? result.output.text : std::string();
}

namespace {

// git's editor for one config --edit: the platform's text editor, as "Open
// in Editor" starts it, in a window of its own; empty, with the reason
// published as an error line, when none can be shown.
std::string configEditor(std::string& why)
{
    return AOS::Dos::hostEditorCommand(why);
}

// git runs in the user's environment, which the editor it starts gets (as
// a terminal opened from there would): none of the program's settings for
// its own git commands. The editor is the line's core.editor, which wins
// over the user's VISUAL and EDITOR (a terminal editor would run without a
// terminal, and git would wait for it for ever); only a GIT_EDITOR would
// win over it, so git runs without one.
GitRequest editRequest(GitRequest request)
{
    request.environment = GitEnvironment::User;
    request.variables.push_back("GIT_EDITOR");
    request.quiet = true;
    return request;
}

}  // namespace

void GitService::editConfig() const
{
    traceSignature("virtual void Git::GitService::editConfig() const");
    std::string why;
    const std::string editor = configEditor(why);
    if (editor.empty()) {
        publishRefusal(why);
        return;
    }
    const auto line = Command::fill(Command::editGlobalConfig, {Command::text("core.editor=" + editor)});
    run(editRequest(requestGlobal(line)));
}

std::string GitService::getConfigValue(const std::string& key) const
{
    traceSignature("virtual std::string Git::GitService::getConfigValue(const string&) const");
    if (refuseOption("configuration key", key)) {
        return {};
    }
    return trimmedIfClean(
        runGlobal(Command::fill(Command::getGlobalConfigValue, {Command::text(key)}), true, notSetCode));
}

void GitService::setConfigValue(const std::string& key, const std::string& value) const
{
    traceSignature("virtual void Git::GitService::setConfigValue(const string&, const string&) const");
    if (refuseOption("configuration key", key)) {
        return;
    }
    runGlobal(configLine(Command::setGlobalConfigValue, Command::unsetGlobalConfigValue, key, value), true,
              configAnswerCode(value));
}

void GitService::editConfig(const Repository& repository) const
{
    traceSignature("virtual void Git::GitService::editConfig(const Repository&) const");
    std::string why;
    const std::string editor = configEditor(why);
    if (editor.empty()) {
        publishRefusal(why);
        return;
    }
    const auto line = Command::fill(Command::editConfig, {Command::text("core.editor=" + editor)});
    run(editRequest(requestIn(repository, line)));
}

std::string GitService::getConfigValue(const Repository& repository, const std::string& key) const
{
    traceSignature("virtual std::string Git::GitService::getConfigValue(const Repository&, const string&) const");
    if (refuseOption("configuration key", key)) {
        return {};
    }
    return trimmedIfClean(
        run(repository, Command::fill(Command::getConfigValue, {Command::text(key)}), true, notSetCode));
}

void GitService::setConfigValue(const Repository& repository, const std::string& key,
                                const std::string& value) const
{
    traceSignature("virtual void Git::GitService::setConfigValue(const Repository&, const string&, "
                   "const string&) const");
    if (refuseOption("configuration key", key)) {
        return;
    }
    run(repository, configLine(Command::setConfigValue, Command::unsetConfigValue, key, value), true,
        configAnswerCode(value));
}

bool GitService::init(const std::string& path, const std::string& directory) const
{
    traceSignature("virtual bool Git::GitService::init(const string&, const string&) const");
    const auto line = Command::fill(Command::init, {Command::text(gitPathArgument(path))});
    // git's own wording decides: no error prefixes, and the drawer as given.
    GitRequest request = requestGlobal(line);
    request.drawer = directory;
    request.errorPrefixes.clear();
    const auto result = run(request);
    return StringUtils::startsWithAny(result.output.text, initMessages);
}

bool GitService::clone(const std::string& url, const std::string& directory) const
{
    traceSignature("virtual bool Git::GitService::clone(const string&, const string&) const");
    if (refuseOption("address", url)) {
        return false;
    }
    const auto line = Command::fill(Command::clone, {Command::text(url), Command::text(gitPathArgument(directory))});
    return isDone(runGlobal(line, false));
}

}  // namespace Git
