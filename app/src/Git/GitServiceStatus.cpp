#include <iostream>
#include <string>
#include <utility>

#include "AOS/FileUtils.hpp"
#include "AOS/StringUtils.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StatusParser.hpp"

namespace Git {

namespace {

const std::string notARepository = "fatal: not a git repository";

}  // namespace

// git, confined to the drawer, finds no repository there; git left free
// tells whether the drawer lies inside another repository's working tree.
std::string GitService::outsideTopLevel(const Repository& repository, const AOS::Dos::ExecutionResult& failed) const
{
    if (!StringUtils::startsWith(failureLine(failed), notARepository)) {
        return {};
    }
    // Unpublished, and unconfined: it only reads where git would work.
    GitRequest request = requestIn(repository, Command::showTopLevel);
    request.confined = false;
    const auto result = run(request.published(Publishing::Held));
    if (!isClean(result)) {
        return {};
    }
    // One line: the path as it is, blanks and all.
    std::string topLevel = result.output.text;
    if (topLevel.ends_with('\n')) {
        topLevel.pop_back();
    }
    if (topLevel.empty()) {
        return {};
    }
    return "the drawer is not the top level of a repository: git works in " + topLevel;
}

CurrentStatus GitService::getStatus(const Repository& repository) const
{
    traceSignature("virtual Git::CurrentStatus Git::GitService::getStatus(const Repository&) const");
    auto result = run(repository, Command::status, true);
    if (!isClean(result)) {
        CurrentStatus failed;
        failed.error = outsideTopLevel(repository, result);
        if (failed.error.empty()) {
            failed.error = failureLine(result);
        }
        if (failed.error.empty()) {
            failed.error = "git status failed";
        }
        return failed;
    }
    if (isSilent(result)) {
        return {};
    }
    // git's output becomes the files' text: the names are not copied.
    return parseTraced([&](std::ostream* trace) {
        return Parsers::StatusParser::parse(std::move(result.output.text), trace);
    });
}

}  // namespace Git
