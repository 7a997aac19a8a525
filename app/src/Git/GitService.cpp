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
#include "Git/AheadRuns.hpp"
#include "Git/Ceiling.hpp"
#include "Git/Command.hpp"
#include "Git/GitCommandWords.hpp"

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
// switched off for "git diff" (no setting can switch it off). "git config",
// also after git's own options, reads the settings given on its command
// line as configuration, so it gets none.
std::string GitService::lineToRun(const std::string& commandLine, const std::string& settings, bool exactPaths)
{
    std::size_t at = std::string::npos;
    if (commandLine.compare(0, gitWord.size(), gitWord) == 0) {
        at = gitWord.size();
    } else if (commandLine.compare(0, runGitWord.size(), runGitWord) == 0) {
        at = runGitWord.size();
    }
    const std::vector<std::string> command = gitCommandWords(commandLine);
    if (at == std::string::npos || (!command.empty() && command.front() == "config")) {
        return commandLine;
    }
    std::string rest = commandLine.substr(at);
    const std::string noPager = "--no-pager ";
    const std::size_t sub = rest.compare(0, noPager.size(), noPager) == 0 ? noPager.size() : 0;
    if (rest.compare(sub, 5, "diff ") == 0) {
        rest.insert(sub + 5, "--no-ext-diff ");
    }
    return commandLine.substr(0, at) + outputSettings + settings + (!exactPaths && takesFileNames(rest) ? literalPathspecs : "") +
           rest;
}

namespace {

// Variables of the program's own environment that point git at another
// repository's files: no git it runs gets them (the program's start from a
// hook, say, has them).
constexpr const char* repositoryVariables[] = {
    "GIT_DIR",          "GIT_WORK_TREE",          "GIT_INDEX_FILE",         "GIT_OBJECT_DIRECTORY",
    "GIT_ALTERNATE_OBJECT_DIRECTORIES", "GIT_COMMON_DIR", "GIT_NAMESPACE",  "GIT_IMPLICIT_WORK_TREE",
    "GIT_GRAFT_FILE",   "GIT_SHALLOW_FILE",       "GIT_NO_REPLACE_OBJECTS", "GIT_REPLACE_REF_BASE",
};

// The others that the program's own git commands do not get (an entry
// ending in "*" stands for every name it starts): those a git sets for the
// programs it starts: its "-c" settings, its hook's fixed dates, its prefix
// and reflog message. Also those that change how git reads the program's
// lines and what it writes: the global pathspec kinds (the lines say which
// names are literal; a global one also turns git's own inner pathspecs,
// such as a stash's of untracked files, literal), every trace and curl's
// headers, whose lines would come as the command's output or ahead of git's
// answer, the file git config reads and writes in place of the repository's
// (GIT_CONFIG), the context of every diff (GIT_DIFF_OPTS, over the lines'
// -U), an external diff program, the merge's chatter and the dots after
// short hashes.
constexpr const char* droppedVariables[] = {
    "GIT_CONFIG_PARAMETERS", "GIT_CONFIG_COUNT",        "GIT_CONFIG_KEY_*",   "GIT_CONFIG_VALUE_*",
    "GIT_AUTHOR_DATE",       "GIT_COMMITTER_DATE",      "GIT_PREFIX",         "GIT_REFLOG_ACTION",
    "LANGUAGE",              "GIT_LITERAL_PATHSPECS",   "GIT_GLOB_PATHSPECS", "GIT_NOGLOB_PATHSPECS",
    "GIT_ICASE_PATHSPECS",   "GIT_TRACE*",              "GIT_CURL_VERBOSE",   "GIT_CONFIG",
    "GIT_DIFF_OPTS",         "GIT_EXTERNAL_DIFF",       "GIT_MERGE_VERBOSITY", "GIT_PRINT_SHA1_ELLIPSIS",
};

// Untranslated messages (the parsers read git's English), but UTF-8
// characters: in the plain C locale a regular expression's "." matches one
// byte and word diffs split characters. No terminal to ask on, and an
// editor that ends at once with the text as git wrote it: a rebase's list
// or a merge's message goes on as git's non-interactive form would. git's
// trace2 off, which its variables do over the user's trace2.* settings
// (telemetry set-ups write those into the global configuration).
constexpr const char* setVariables[] = {
    "LC_ALL=C.UTF-8",       "GIT_TERMINAL_PROMPT=0", "GIT_EDITOR=:",         "GIT_SEQUENCE_EDITOR=:",
    "GIT_MERGE_AUTOEDIT=no", "GIT_TRACE2=0",         "GIT_TRACE2_EVENT=0",   "GIT_TRACE2_PERF=0",
};

}  // namespace

std::vector<std::string> GitService::commandEnvironment()
{
    std::vector<std::string> environment(std::begin(repositoryVariables), std::end(repositoryVariables));
    environment.insert(environment.end(), std::begin(droppedVariables), std::end(droppedVariables));
    environment.insert(environment.end(), std::begin(setVariables), std::end(setVariables));
    return environment;
}

std::vector<std::string> GitService::userEnvironment()
{
    return {std::begin(repositoryVariables), std::end(repositoryVariables)};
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

// What a started run keeps until it is finished.
struct GitService::StartedAttempt::Run {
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

    GitService service;  // traces and publishes the result
    std::string shownLine;
    Publishing publishing = Publishing::Whole;
    bool quiet = false;
    int answerCode = noAnswerCode;
    std::vector<std::string> errorPrefixes;
    // Before the command: removed only once git, which reads it, has ended.
    std::unique_ptr<FileRemover> listFile;
    // Before the command too: held until git, and what it started, ended.
    std::unique_ptr<Ceiling> ceiling;
    std::unique_ptr<AOS::Dos::BackgroundCommand> command;
    // Without a command: why no git ran, a failure.
    AOS::Dos::ExecutionResult refused;
};

GitService::StartedAttempt::StartedAttempt(std::unique_ptr<Run> run) : run_(std::move(run)) {}

GitService::StartedAttempt GitService::StartedAttempt::ended(Attempt attempt)
{
    auto run = std::make_unique<Run>();
    run->shownLine = std::move(attempt.shownLine);
    run->publishing = Publishing::Held;
    run->refused = std::move(attempt.result);
    return StartedAttempt(std::move(run));
}
GitService::StartedAttempt::StartedAttempt(StartedAttempt&&) noexcept = default;
GitService::StartedAttempt& GitService::StartedAttempt::operator=(StartedAttempt&&) noexcept = default;
GitService::StartedAttempt::~StartedAttempt() = default;

GitService::Attempt GitService::StartedAttempt::finish(AOS::Dos::OutputSink* sink)
{
    if (!run_) {
        Attempt none;
        AOS::Dos::BackgroundCommand::markNotRun(none.result, "This git run has no result: it was finished before.");
        return none;
    }
    const std::unique_ptr<Run> run = std::move(run_);
    Attempt finished{run->shownLine, {}};
    if (run->command) {
        finished.result = run->command->finish({}, sink);
        judge(finished.result, run->errorPrefixes, run->answerCode);
        if (run->ceiling && run->ceiling->drawer() != nullptr) {
            finished.result.drawer = run->ceiling->drawer()->key();
        }
    } else {
        finished.result = std::move(run->refused);
    }
    if (run->publishing == Publishing::Whole) {
        run->service.printResult(finished.result);
        run->service.publishResult(finished.result, run->quiet);
        if (!isClean(finished.result) && isStalledTransfer(finished.result) && isPush(run->shownLine)) {
            run->service.publishRefusal(stalledPushLine);
        }
    }
    return finished;
}

std::unique_ptr<AOS::Dos::BackgroundCommand> GitService::startedIn(const std::string& line, const std::string& drawer,
                                                                   const Ceiling* ceiling,
                                                                   const std::vector<std::string>& environment,
                                                                   const AOS::Dos::HostSilenceLimit& silence)
{
    if (ceiling != nullptr && ceiling->drawer() != nullptr) {
        return std::make_unique<AOS::Dos::BackgroundCommand>(line, ceiling->drawer()->lock(), environment, silence);
    }
    return std::make_unique<AOS::Dos::BackgroundCommand>(line, drawer, environment, silence);
}

GitService::StartedAttempt GitService::start(const GitRequest& request) const
{
    if (ahead != nullptr) {
        if (std::optional<StartedAttempt> early = ahead->take(request)) {
            // Shown now, as a run started now would be.
            early->run_->service = *this;
            early->run_->service.ahead = nullptr;
            early->run_->publishing = request.publishing;
            early->run_->quiet = request.quiet;
            trace("$> ", early->run_->shownLine);
            if (request.publishing != Publishing::Held) {
                publish(EventId::LogCommand, early->run_->shownLine);
            }
            return std::move(*early);
        }
        if (!readsOnly(request)) {
            ahead->end();
        }
    }
    return startHere(request);
}

GitService::StartedAttempt GitService::startHere(const GitRequest& request) const
{
    auto run = std::make_unique<StartedAttempt::Run>();
    run->service = *this;
    // The run only shows its result: it starts nothing.
    run->service.ahead = nullptr;
    run->shownLine = request.line;
    run->publishing = request.publishing;
    run->quiet = request.quiet;
    run->answerCode = request.answerCode;
    run->errorPrefixes = request.errorPrefixes;
    std::string lineRun = request.exactPaths && !request.exactLine.empty() ? request.exactLine : request.line;

    // Many names do not fit on one command line (the platform's limit is
    // far lower than the host's), so past the limit git reads them from a
    // file, NUL after each name; it is still one command, so the operation
    // stays all-or-nothing. The literal-pathspec rule holds for names from
    // the file too.
    if (request.files) {
        const std::vector<std::string>& files = *request.files;
        const std::string fileListEnd = "-- {}";
        const std::string head = request.line.substr(0, request.line.size() - fileListEnd.size());
        run->shownLine = head + "-- " + Command::files(files).value;
        const std::vector<std::string> pathspecs = request.exactPaths ? Command::exactPathspecs(files, request.nothingUnder) : files;
        lineRun = head + "-- " + Command::files(pathspecs).value;
        if (lineToRun(lineRun, "", request.exactPaths).size() > commandLineLimit) {
            const std::string listFile = "T:" + AOS::Dos::Library::UniqueName("quillmere.pathspec");
            run->listFile = std::make_unique<StartedAttempt::Run::FileRemover>(listFile);
            std::string names;
            for (const auto& file : pathspecs) {
                names += file;
                names += '\0';
            }
            if (!FileUtils::writeNewFile(listFile, names)) {
                publishRefusal("Could not write the list of " + std::to_string(files.size()) + " names to " +
                               listFile + ".");
                // Nothing ran: no command line to show, and a failure.
                run->shownLine.clear();
                run->refused.output.failed = true;
                return StartedAttempt(std::move(run));
            }
            const std::string fileOption = " --pathspec-file-nul --";
            run->shownLine = head + "--pathspec-from-file=" + listFile + fileOption + " ; " +
                             std::to_string(files.size()) + " names in the file";
            lineRun =
                head + Command::bareArgument("--pathspec-from-file=" + AOS::Dos::hostPath(listFile)) + fileOption;
        }
    }
    trace("$> ", run->shownLine);
    if (request.publishing != Publishing::Held) {
        publish(EventId::LogCommand, run->shownLine);
    }

    const bool programs = request.environment == GitEnvironment::Program;
    std::vector<std::string> environment = programs ? commandEnvironment() : userEnvironment();
    if (request.confined) {
        run->ceiling = std::make_unique<Ceiling>(request.drawer);
        if (run->ceiling->value().empty()) {
            AOS::Dos::BackgroundCommand::markNotRun(
                run->refused, "git not run in " + request.drawer + ": " + run->ceiling->reason());
            return StartedAttempt(std::move(run));
        }
        const std::string ceilingVariable = "GIT_CEILING_DIRECTORIES=" + run->ceiling->value();
        if (programs) {
            environment.push_back(ceilingVariable);
        } else {
            // The confinement's variable would reach the programs git starts
            // (the user's editor): a confined git of the program's tells
            // first whether the drawer holds a repository, which git then
            // finds from there without it.
            std::vector<std::string> checkEnvironment = commandEnvironment();
            checkEnvironment.push_back(ceilingVariable);
            AOS::Dos::ExecutionResult checked =
                startedIn(lineToRun(Command::gitDirectory), request.drawer, run->ceiling.get(), checkEnvironment, {})
                    ->finish({});
            judge(checked, errorPrefixes(), noAnswerCode);
            if (!isClean(checked)) {
                run->refused = std::move(checked);
                return StartedAttempt(std::move(run));
            }
        }
    }
    environment.insert(environment.end(), request.variables.begin(), request.variables.end());
    if (programs) {
        lineRun = lineToRun(lineRun, "", request.exactPaths);
    }
    const TransferRun transfer = withTransferLimits(lineRun, request.drawer, run->ceiling.get(), environment);
    run->command = startedIn(transfer.line, request.drawer, run->ceiling.get(), environment, transfer.silence);
    return StartedAttempt(std::move(run));
}

AOS::Dos::ExecutionResult GitService::run(const GitRequest& request) const
{
    return start(request).finish().result;
}

GitRequest GitService::requestIn(const Repository& repository, const std::string& commandLine)
{
    GitRequest request;
    request.line = commandLine;
    request.drawer = FileUtils::addPathSeparator(repository.path);
    request.confined = true;
    return request;
}

GitRequest GitService::requestGlobal(const std::string& commandLine)
{
    GitRequest request;
    request.line = commandLine;
    return request;
}

AOS::Dos::ExecutionResult GitService::run(const Repository& repository, const std::string& commandLine, bool quiet,
                                          int answerCode) const
{
    GitRequest request = requestIn(repository, commandLine);
    request.quiet = quiet;
    request.answerCode = answerCode;
    return run(request);
}

AOS::Dos::ExecutionResult GitService::runGlobal(const std::string& commandLine, bool quiet, int answerCode) const
{
    GitRequest request = requestGlobal(commandLine);
    request.quiet = quiet;
    request.answerCode = answerCode;
    return run(request);
}

void GitService::publishAttempt(const Attempt& attempt, bool quiet) const
{
    publish(EventId::LogCommand, attempt.shownLine);
    printResult(attempt.result);
    publishResult(attempt.result, quiet);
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
