// The runner shared by every operation of the git service: it traces,
// publishes and runs one command line and judges its result.

#include "Git/GitService.hpp"

#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "AOS/Dos/BackgroundCommand.hpp"
#include "AOS/Dos/HostPath.hpp"
#include "AOS/Dos/Library.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"

namespace Git {

namespace {

// Settings that change what git prints. They are given on the command line
// of every command run (not shown in the output log), so that the parsers
// see the same output whatever the user's configuration holds. Everything
// else of the user's configuration (identity, default branch, address
// rewrites, credential helpers, editor) stays in force.
const std::string outputSettings =
    "-c color.ui=never -c color.diff=never -c color.status=never -c color.branch=never "
    "-c color.showBranch=never -c color.grep=never -c color.interactive=never "
    "-c color.remote=never -c color.push=never -c color.transport=never -c color.advice=never "
    "-c column.ui=never -c column.branch=never -c column.status=never "
    "-c core.quotePath=false "
    "-c log.showSignature=false -c log.date=default "
    "-c status.aheadBehind=true "
    "-c stash.showPatch=false -c stash.showStat=true "
    "-c diff.noprefix=false -c diff.mnemonicPrefix=false -c diff.suppressBlankEmpty=false "
    "-c diff.context=3 -c diff.interHunkContext=0 -c diff.algorithm=default ";

// File names are names, never patterns. Only given to commands that take
// file names: git's own inner pathspecs (such as those of a stash of
// untracked files) must keep their magic.
const std::string literalPathspecs = "--literal-pathspecs ";

const std::string gitWord = "git ";
const std::string runGitWord = "run git ";

// Whether the line holds a "--" word outside quotes: the file names follow.
bool takesFileNames(const std::string& line)
{
    bool quoted = false;
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (quoted) {
            if (c == '*' && i + 1 < line.size()) {
                ++i;
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ' ') {
            if (i == wordStart + 2 && line.compare(wordStart, 2, "--") == 0) {
                return true;
            }
            wordStart = i + 1;
        }
    }
    return false;
}

}  // namespace

// The output settings go after "git", and git's external diff program is
// switched off for "git diff" (no setting can switch it off). "git config"
// reads the settings given on its command line as configuration, so it gets
// none.
std::string GitService::lineToRun(const std::string& commandLine, const std::string& settings)
{
    std::size_t at = std::string::npos;
    if (commandLine.compare(0, gitWord.size(), gitWord) == 0) {
        at = gitWord.size();
    } else if (commandLine.compare(0, runGitWord.size(), runGitWord) == 0) {
        at = runGitWord.size();
    }
    if (at == std::string::npos || commandLine.compare(at, 7, "config ") == 0) {
        return commandLine;
    }
    std::string rest = commandLine.substr(at);
    const std::string noPager = "--no-pager ";
    const std::size_t sub = rest.compare(0, noPager.size(), noPager) == 0 ? noPager.size() : 0;
    if (rest.compare(sub, 5, "diff ") == 0) {
        rest.insert(sub + 5, "--no-ext-diff ");
    }
    return commandLine.substr(0, at) + outputSettings + settings + (takesFileNames(rest) ? literalPathspecs : "") +
           rest;
}

// git looks for its repository from its directory upwards and stops below
// the drawers of GIT_CEILING_DIRECTORIES. It resolves each of them (links
// and "..") before it compares it with its own, resolved, directory: the
// drawer's ".." stops it right above the drawer however its path was
// spelt. That list is parted by ":", so a drawer whose path holds one is
// named through a link of the program's that leads to it. git's directory
// is never given (GIT_DIR): git would then skip its own checks of the
// repository, such as whose it is.
GitService::Surroundings GitService::confinedTo(const Repository& repository) const
{
    std::string drawer = AOS::Dos::hostPath(repository.path);
    while (drawer.size() > 1 && drawer.back() == '/') {
        drawer.pop_back();
    }
    if (drawer.find(':') == std::string::npos) {
        return {{"GIT_CEILING_DIRECTORIES=" + drawer + "/.."}, {}};
    }
    std::string platformDrawer = repository.path;
    while (platformDrawer.size() > 1 && platformDrawer.back() == '/') {
        platformDrawer.pop_back();
    }
    const std::string link = ceilingLinks_->linkTo(platformDrawer);
    if (!link.empty()) {
        return {{"GIT_CEILING_DIRECTORIES=" + link + "/.."}, {}};
    }
    // Without a link, the nearest drawer above whose path holds no ":".
    std::string above = drawer;
    do {
        const std::size_t slash = above.rfind('/');
        above.erase(slash == std::string::npos ? 0 : slash);
    } while (above.find(':') != std::string::npos);
    if (above.empty()) {
        return {};
    }
    return {{"GIT_CEILING_DIRECTORIES=" + above}, {}};
}

namespace {

// Variables of the program's own environment that no git it runs gets
// (an entry ending in "*" stands for every name it starts): those that
// point git at another repository's files, and those a git sets for the
// programs it starts (the program's own start from a hook, say): its
// "-c" settings, its hook's fixed dates, its prefix and reflog message.
constexpr const char* droppedVariables[] = {
    "GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_OBJECT_DIRECTORY", "GIT_ALTERNATE_OBJECT_DIRECTORIES",
    "GIT_COMMON_DIR", "GIT_NAMESPACE", "GIT_IMPLICIT_WORK_TREE", "GIT_GRAFT_FILE", "GIT_SHALLOW_FILE",
    "GIT_NO_REPLACE_OBJECTS", "GIT_REPLACE_REF_BASE", "GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT",
    "GIT_CONFIG_KEY_*", "GIT_CONFIG_VALUE_*", "GIT_AUTHOR_DATE", "GIT_COMMITTER_DATE", "GIT_PREFIX",
    "GIT_REFLOG_ACTION", "LANGUAGE",
};

// Untranslated messages (the parsers read git's English), but UTF-8
// characters: in the plain C locale a regular expression's "." matches one
// byte and word diffs split characters. No terminal to ask on, and an
// editor that ends at once with the text as git wrote it: a rebase's list
// or a merge's message goes on as git's non-interactive form would.
constexpr const char* setVariables[] = {
    "LC_ALL=C.UTF-8", "GIT_TERMINAL_PROMPT=0", "GIT_EDITOR=:", "GIT_SEQUENCE_EDITOR=:", "GIT_MERGE_AUTOEDIT=no",
};

}  // namespace

std::vector<std::string> GitService::commandEnvironment()
{
    std::vector<std::string> environment(std::begin(droppedVariables), std::end(droppedVariables));
    environment.insert(environment.end(), std::begin(setVariables), std::end(setVariables));
    return environment;
}

AOS::Dos::ExecutionResult GitService::runLine(const std::string& commandLine, const std::string& directory,
                                              const std::vector<std::string>& prefixes, int answerCode,
                                              const std::vector<std::string>& variables)
{
    std::vector<std::string> environment = commandEnvironment();
    environment.insert(environment.end(), variables.begin(), variables.end());
    return runJudged(commandLine, directory, prefixes, answerCode, environment);
}

namespace {

bool isAuthorityEnd(char c)
{
    return c == '/' || c == '"' || c == '\'' || c == '\n' || c == '\r' || c == '\t' || c == ' ' ||
           c == '>' || c == '<' || c == '?' || c == '#';
}

}  // namespace

// Addresses of the form scheme://user:secret@host/... shown without their
// user part.
std::string GitService::withoutUserInfo(const std::string& text)
{
    const std::string marker = "://";
    std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return text;
    }
    std::string shown;
    std::size_t copied = 0;
    while (at != std::string::npos) {
        const std::size_t authority = at + marker.size();
        std::size_t end = authority;
        while (end < text.size() && !isAuthorityEnd(text[end])) {
            ++end;
        }
        // Only the authority is searched: a search back from its end could
        // run through the whole text before it, for every address.
        const std::size_t userEnd = std::string_view(text).substr(authority, end - authority).rfind('@');
        shown.append(text, copied, authority - copied);
        copied = userEnd != std::string_view::npos ? authority + userEnd + 1 : authority;
        at = text.find(marker, end);
    }
    shown.append(text, copied, std::string::npos);
    return shown;
}

namespace {

void publish(int eventId, const std::string& text)
{
    EventBus::instance().publish(eventId, StringEventArgument(GitService::withoutUserInfo(text), true));
}

}  // namespace

std::vector<std::string> GitService::errorPrefixes()
{
    return {"fatal:", "error:"};
}

bool GitService::isClean(const AOS::Dos::ExecutionResult& result)
{
    return !result.output.failed && !result.error.failed && !result.output.hasErrorLine &&
           !result.error.hasErrorLine;
}

bool GitService::isDone(const AOS::Dos::ExecutionResult& result)
{
    return !result.output.failed && !result.error.failed;
}

bool GitService::isSilent(const AOS::Dos::ExecutionResult& result)
{
    return result.output.text.empty() && result.error.text.empty();
}

void GitService::traceSignature(const char* signature) const
{
    if (debug) {
        std::cout << signature << "\n";
    }
}

void GitService::trace(const std::string& prefix, const std::string& text) const
{
    if (debug) {
        std::cout << prefix << withoutUserInfo(text) << "\n";
    }
}

GitService::ParseTrace::~ParseTrace()
{
    std::cout << withoutUserInfo(buffer_.str());
}

// git's standard output is data (a subject, a value, a file's contents can
// be any text), so it is never judged by its lines: the shell's return code
// and git's error stream decide. git writes its "error:" and "fatal:" lines
// to the error stream, not always first (a rejected push starts with
// "To <remote>"), so every line of that stream counts.
AOS::Dos::ExecutionResult GitService::runJudged(const std::string& commandLine, const std::string& directory,
                                                const std::vector<std::string>& prefixes, int answerCode,
                                                const std::vector<std::string>& variables)
{
    const TransferRun run = withTransferLimits(commandLine, directory, variables);
    auto result = AOS::Dos::Library::ExecuteSystem(run.line, directory, {}, variables, run.quiet);
    judge(result, prefixes, answerCode);
    return result;
}

void GitService::judge(AOS::Dos::ExecutionResult& result, const std::vector<std::string>& prefixes, int answerCode)
{
    result.error.hasErrorLine = AOS::Dos::Library::HasErrorLine(result.error.text, prefixes);
    AOS::Dos::ExecutionOutput& output = result.output;
    const bool answer = output.returnCode == answerCode && result.error.text.empty();
    if (output.returnCode != 0 && !output.failed && !answer) {
        output.failed = true;
        if (!output.text.empty() && output.text.back() != '\n') {
            output.text += '\n';
        }
        output.text += "git failed returncode " + std::to_string(output.returnCode) + "\n";
    }
}

AOS::Dos::ExecutionResult GitService::executeIn(const std::string& commandLine, const std::string& directory,
                                                const std::vector<std::string>& prefixes, int answerCode,
                                                const Surroundings& surroundings) const
{
    trace("$> ", commandLine);
    publish(EventId::LogCommand, commandLine);
    return runLine(lineToRun(commandLine, surroundings.settings), directory, prefixes, answerCode,
                   surroundings.variables);
}

AOS::Dos::ExecutionResult GitService::execute(const Repository& repository, const std::string& commandLine,
                                              int answerCode) const
{
    return executeIn(commandLine, FileUtils::addPathSeparator(repository.path), errorPrefixes(), answerCode,
                     confinedTo(repository));
}

GitService::Attempt GitService::attempt(const Repository& repository, const std::string& commandLine) const
{
    trace("$> ", commandLine);
    return {commandLine, runLine(lineToRun(commandLine), FileUtils::addPathSeparator(repository.path),
                                 errorPrefixes(), noAnswerCode, confinedTo(repository).variables)};
}

GitService::StartedAttempt::StartedAttempt(std::string shownLine, const std::string& lineRun,
                                           const std::string& directory, const std::vector<std::string>& environment)
    : shownLine(std::move(shownLine))
{
    const TransferRun run = withTransferLimits(lineRun, directory, environment);
    command = std::make_unique<AOS::Dos::BackgroundCommand>(run.line, directory, environment, run.quiet);
}

GitService::StartedAttempt::StartedAttempt(StartedAttempt&&) noexcept = default;
GitService::StartedAttempt& GitService::StartedAttempt::operator=(StartedAttempt&&) noexcept = default;
GitService::StartedAttempt::~StartedAttempt() = default;

GitService::Attempt GitService::StartedAttempt::finish(AOS::Dos::OutputSink* sink)
{
    Attempt finished{shownLine, {}};
    if (command) {
        finished.result = command->finish({}, sink);
        judge(finished.result, errorPrefixes(), noAnswerCode);
        command.reset();
    }
    return finished;
}

GitService::StartedAttempt GitService::startAttempt(const Repository& repository, const std::string& commandLine) const
{
    trace("$> ", commandLine);
    std::vector<std::string> environment = commandEnvironment();
    const std::vector<std::string> variables = confinedTo(repository).variables;
    environment.insert(environment.end(), variables.begin(), variables.end());
    return StartedAttempt(commandLine, lineToRun(commandLine), FileUtils::addPathSeparator(repository.path),
                          environment);
}

void GitService::publishAttempt(const Attempt& attempt, bool quiet) const
{
    publish(EventId::LogCommand, attempt.shownLine);
    printResult(attempt.result);
    publishResult(attempt.result, quiet);
}

AOS::Dos::ExecutionResult GitService::executeGlobal(const std::string& commandLine, bool publishLine,
                                                    int answerCode) const
{
    trace("$> ", commandLine);
    if (publishLine) {
        publish(EventId::LogCommand, commandLine);
    }
    return runLine(lineToRun(commandLine), "PROGDIR:", errorPrefixes(), answerCode);
}

void GitService::printResult(const AOS::Dos::ExecutionResult& result) const
{
    if (!debug) {
        return;
    }
    if (!result.output.text.empty()) {
        std::cout << "RESULT>\n" << withoutUserInfo(result.output.text) << "\n";
    }
    if (!result.error.text.empty()) {
        std::cout << "ERROR>\n" << withoutUserInfo(result.error.text) << "\n";
    }
}

void GitService::publishResult(const AOS::Dos::ExecutionResult& result, bool quiet) const
{
    if (result.output.failed) {
        publish(EventId::LogFatal, result.output.text);
    } else if (!result.output.text.empty()) {
        if (result.output.hasErrorLine) {
            publish(EventId::LogErrorOutput, result.output.text);
        } else if (!quiet) {
            publish(EventId::LogOutput, result.output.text);
        }
    }
    if (!result.error.text.empty()) {
        publish(result.error.hasErrorLine ? EventId::LogErrorOutput : EventId::LogCommand, result.error.text);
    }
    if (!isClean(result) && isStalledTransfer(result)) {
        publishRefusal(stalledRemoteLine);
    }
}

AOS::Dos::ExecutionResult GitService::run(const Repository& repository, const std::string& commandLine,
                                          bool quiet, int answerCode) const
{
    auto result = execute(repository, commandLine, answerCode);
    printResult(result);
    publishResult(result, quiet);
    return result;
}

AOS::Dos::ExecutionResult GitService::runGlobal(const std::string& commandLine, bool quiet, int answerCode) const
{
    auto result = executeGlobal(commandLine, true, answerCode);
    printResult(result);
    publishResult(result, quiet);
    return result;
}

AOS::Dos::ExecutionResult GitService::runAround(const Repository* repository, const std::string& commandLine,
                                                bool quiet, const Surroundings& surroundings) const
{
    Surroundings all = repository != nullptr ? confinedTo(*repository) : Surroundings{};
    all.variables.insert(all.variables.end(), surroundings.variables.begin(), surroundings.variables.end());
    all.settings += surroundings.settings;
    auto result = executeIn(commandLine,
                            repository != nullptr ? FileUtils::addPathSeparator(repository->path) : "PROGDIR:",
                            errorPrefixes(), noAnswerCode, all);
    printResult(result);
    publishResult(result, quiet);
    return result;
}

namespace {

// Deletes a file when it ends, whatever happened in between.
class FileRemover {
public:
    explicit FileRemover(std::string path) : path_(std::move(path)) {}
    ~FileRemover() { AOS::Dos::Library::DeleteFile(path_); }
    FileRemover(const FileRemover&) = delete;
    FileRemover& operator=(const FileRemover&) = delete;

private:
    std::string path_;
};

}  // namespace

// Many names do not fit on one command line (the platform's limit is far
// lower than the host's), so past the limit git reads them from a file, NUL
// after each name; it is still one command, so the operation stays
// all-or-nothing. The literal-pathspec rule holds for names from the file
// too.
AOS::Dos::ExecutionResult GitService::runWithFiles(const Repository& repository, const std::string& line,
                                                   const std::vector<std::string>& files, bool quiet) const
{
    const bool publishFirst = true;
    Attempt tried = attemptWithFiles(repository, line, files, publishFirst);
    printResult(tried.result);
    publishResult(tried.result, quiet);
    return std::move(tried.result);
}

GitService::Attempt GitService::attemptWithFiles(const Repository& repository, const std::string& line,
                                                 const std::vector<std::string>& files) const
{
    return attemptWithFiles(repository, line, files, false);
}

GitService::Attempt GitService::attemptWithFiles(const Repository& repository, const std::string& line,
                                                 const std::vector<std::string>& files, bool publishFirst) const
{
    const std::string fileListEnd = "-- {}";
    const std::string head = line.substr(0, line.size() - fileListEnd.size());
    std::string shownLine = head + "-- " + Command::files(files).value;
    std::string lineRun = shownLine;
    // The list file, when there is one, goes once git has read it.
    std::optional<FileRemover> remover;
    if (lineToRun(shownLine).size() > commandLineLimit) {
        const std::string listFile = "T:" + AOS::Dos::Library::UniqueName("quillmere.pathspec");
        remover.emplace(listFile);
        std::string names;
        for (const auto& file : files) {
            names += file;
            names += '\0';
        }
        if (!FileUtils::writeNewFile(listFile, names)) {
            publishRefusal("Could not write the list of " + std::to_string(files.size()) + " names to " + listFile +
                           ".");
            // Nothing ran: no command line to show, and a failure.
            Attempt failed{std::string(), {}};
            failed.result.output.failed = true;
            return failed;
        }
        const std::string fileOption = " --pathspec-file-nul --";
        shownLine = head + "--pathspec-from-file=" + listFile + fileOption + " ; " + std::to_string(files.size()) +
                    " names in the file";
        lineRun = head + Command::bareArgument("--pathspec-from-file=" + AOS::Dos::hostPath(listFile)) + fileOption;
    }
    trace("$> ", shownLine);
    if (publishFirst) {
        publish(EventId::LogCommand, shownLine);
    }
    Attempt tried{publishFirst ? std::string() : shownLine,
                  runLine(lineToRun(lineRun), FileUtils::addPathSeparator(repository.path), errorPrefixes(),
                          noAnswerCode, confinedTo(repository).variables)};
    return tried;
}

void GitService::publishRefusal(const std::string& reason) const
{
    trace("REFUSED> ", reason);
    publish(EventId::LogErrorOutput, reason);
}

bool GitService::refuseOption(const std::string& kind, const std::string& text) const
{
    if (text.empty() || text.front() != '-') {
        return false;
    }
    publishRefusal("Refused " + kind + " \"" + text + "\": git would take it for an option.");
    return true;
}

std::vector<std::string> GitService::quotePaths(const std::vector<std::string>& files)
{
    std::vector<std::string> quoted;
    quoted.reserve(files.size());
    for (const auto& file : files) {
        quoted.push_back(file.empty() ? std::string("\"\"") : Command::bareArgument(file));
    }
    return quoted;
}

std::string GitService::failureLine(const AOS::Dos::ExecutionResult& result)
{
    const auto firstLine = [](const std::string& text) {
        for (const auto& line : StringUtils::splitLines(text)) {
            if (!StringUtils::isEmpty(line)) {
                return line;
            }
        }
        return std::string();
    };
    for (const auto& line : StringUtils::splitLines(result.error.text)) {
        if (StringUtils::startsWithAny(line, errorPrefixes())) {
            return line;
        }
    }
    const std::string errorLine = firstLine(result.error.text);
    return errorLine.empty() ? firstLine(result.output.text) : errorLine;
}

std::string GitService::resultMessage(const AOS::Dos::ExecutionResult& result)
{
    if (result.output.failed || (!result.output.text.empty() && result.output.hasErrorLine)) {
        return result.output.text;
    }
    return result.error.text;
}

}  // namespace Git
