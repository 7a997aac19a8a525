/*
 * Answers questions about a repository's commits by running git and turning its text into log
 * entries, messages, counts and hashes. A date format is checked against a fixed list, and a
 * revision that opens an argument goes through refuseOption, before a command is run. An unclean
 * result becomes an empty value or 0, so a caller cannot tell a failure from an empty answer.
 * getLog and currentCommit publish in two steps, because a repository without commits is an
 * ordinary case there.
 */
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>

#include "AOS/StringUtils.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/LogParser.hpp"

namespace Git {

namespace {

// The date formats the history may ask git for.
const std::vector<std::string> dateFormats{"local", "human", "relative", "iso", "short"};

// What git says for HEAD in a repository without commits.
const std::vector<std::string> noCommitAnswers{"fatal: Needed a single revision",
                                               "fatal: ambiguous argument 'HEAD'"};

// git log's answer on a branch without commits: "fatal: your current
// branch 'main' does not have any commits yet".
bool isUnbornBranchAnswer(const std::string& error)
{
    // The branch name stands between the two fixed parts, so they are tested apart. Text ahead of
    // "fatal:" makes the answer false.
    return StringUtils::startsWith(error, "fatal: your current branch '") &&
           error.find("' does not have any commits yet") != std::string::npos;
}

long unsigned int countOf(const AOS::Dos::ExecutionResult& result)
{
    // This test must stay ahead of the conversion: std::stoul throws on text that does not begin
    // with a number, as an error message would not.
    if (!GitService::isClean(result)) {
        return 0;
    }
    // std::stoul stops at the first character that is no digit, so "42\n" gives 42 without
    // trimming.
    return std::stoul(result.output.text);
}

}  // namespace

// Builds the request without running it; nothing comes back for a date format outside the list,
// which getLog turns into a refusal.
std::optional<GitRequest> GitService::logRequest(const Repository& repository, const std::string& dateFormat,
                                                 unsigned int count, unsigned int skip)
{
    // The comparison is exact, so "iso" passes and "ISO" does not. An empty format is allowed and
    // leaves the date option out.
    if (!dateFormat.empty() && std::find(dateFormats.begin(), dateFormats.end(), dateFormat) == dateFormats.end()) {
        return std::nullopt;
    }
    const std::string dateOption = dateFormat.empty() ? std::string() : "--date=" + dateFormat;
    const auto line = Command::fill(Command::log, {Command::own(dateOption), Command::own(std::to_string(count)),
                                                   Command::own(std::to_string(skip))});
    return requestIn(repository, line).published(Publishing::LineFirst);
}

std::vector<Log> GitService::getLog(const Repository& repository, const std::string& dateFormat,
                                    unsigned int count, unsigned int skip) const
{
    traceSignature(
        "virtual std::vector<Git::Log> Git::GitService::getLog(const Repository&, const string&, unsigned int, "
        "unsigned int) const");
    const std::optional<GitRequest> request = logRequest(repository, dateFormat, count, skip);
    if (!request) {
        // The text names the formats by index, 0 to 4: a format added to dateFormats must be added
        // here too, and the list must not become shorter than five.
        publishRefusal("Refused date format \"" + dateFormat + "\": not one of " + dateFormats[0] + ", " +
                       dateFormats[1] + ", " + dateFormats[2] + ", " + dateFormats[3] + ", " + dateFormats[4] + ".");
        return {};
    }
    const auto result = run(*request);
    printResult(result);
    // A branch without commits has an empty history: only the command line
    // goes to the output log.
    if (isUnbornBranchAnswer(result.error.text)) {
        return {};
    }
    // Published only after the test for an unborn branch, or its "fatal:" answer would reach the
    // output log as well.
    publishResult(result, true);
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    return parseTraced([&](std::ostream* trace) {
        return Parsers::LogParser::parse(result.output.text, trace);
    });
}

std::string GitService::getLogMessage(const Repository& repository, const std::string& commit) const
{
    traceSignature("virtual std::string Git::GitService::getLogMessage(const Repository&, const string&) const");
    if (refuseOption("revision", commit)) {
        return {};
    }
    // The text is returned as git printed it, untrimmed, unlike the hashes below.
    const auto result = run(repository, Command::fill(Command::logMessage, {Command::text(commit)}), true);
    // A failure's output is the shell's note, not a message.
    return isClean(result) ? result.output.text : std::string();
}

// Counts the commits reachable from branchB but not from branchA, so swapping the two arguments
// asks a different question.
long unsigned int GitService::commitsCountBetweenBranches(const Repository& repository, const std::string& branchA,
                                                          const std::string& branchB) const
{
    traceSignature(
        "virtual long unsigned int Git::GitService::commitsCountBetweenBranches(const Repository&, const string&, "
        "const string&) const");
    // "A..B" is one word; only A could be read as an option.
    if (refuseOption("revision", branchA)) {
        return 0;
    }
    const auto line = Command::fill(Command::commitsCountBetween, {Command::text(branchA), Command::text(branchB)});
    return countOf(run(repository, line, true));
}

long unsigned int GitService::commitsCount(const Repository& repository, const std::string& branchName) const
{
    traceSignature(
        "virtual long unsigned int Git::GitService::commitsCount(const Repository&, const string&) const");
    if (refuseOption("revision", branchName)) {
        return 0;
    }
    return countOf(run(repository, Command::fill(Command::commitsCount, {Command::text(branchName)}), true));
}

std::string GitService::previousCommit(const Repository& repository, const std::string& commit) const
{
    traceSignature("virtual std::string Git::GitService::previousCommit(const Repository&, const string&) const");
    if (refuseOption("revision", commit)) {
        return {};
    }
    const auto result = run(repository, Command::fill(Command::revListParents, {Command::text(commit)}), true);
    if (!isClean(result)) {
        return {};
    }
    // The result is const and trim works in place, hence the copy.
    std::string text = result.output.text;
    StringUtils::trim(text);
    // The cut is at the first blank: "a1 b2" gives "b2", and "a1 b2 c3" gives "b2 c3".
    const auto blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

std::string GitService::currentCommit(const Repository& repository, bool shortForm) const
{
    traceSignature("virtual std::string Git::GitService::currentCommit(const Repository&, bool) const");
    const auto result = run(currentCommitRequest(repository, shortForm));
    printResult(result);
    // No commits yet: only the command line goes to the output log.
    if (StringUtils::startsWithAny(result.error.text, noCommitAnswers)) {
        return {};
    }
    // As in getLog, the answer is published only once the case without commits is ruled out; other
    // failures are published and then give an empty string.
    publishResult(result, true);
    if (!isClean(result)) {
        return {};
    }
    std::string text = result.output.text;
    return StringUtils::trim(text);
}

}  // namespace Git
