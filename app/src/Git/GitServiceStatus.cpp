#include <filesystem>
#include <iostream>
#include <utility>

#include "AOS/Dos/HostPath.hpp"
#include "Core/Repository.hpp"
#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StatusParser.hpp"

namespace Git {

std::string GitService::outsideTopLevel(const Repository& repository) const
{
    const Attempt tried = attempt(repository, Command::showTopLevel);
    if (!isClean(tried.result)) {
        return {};
    }
    // One line: the path as it is, blanks and all.
    std::string topLevel = tried.result.output.text;
    if (topLevel.ends_with('\n')) {
        topLevel.pop_back();
    }
    std::error_code error;
    if (std::filesystem::equivalent(topLevel, AOS::Dos::hostPath(repository.path), error)) {
        return {};
    }
    return "the drawer is not the top level of a repository: git works in " + topLevel;
}

CurrentStatus GitService::getStatus(const Repository& repository) const
{
    traceSignature("virtual Git::CurrentStatus Git::GitService::getStatus(const Repository&) const");
    if (std::string reason = outsideTopLevel(repository); !reason.empty()) {
        CurrentStatus failed;
        failed.error = std::move(reason);
        return failed;
    }
    auto result = run(repository, Command::status, true);
    if (!isClean(result)) {
        CurrentStatus failed;
        failed.error = failureLine(result);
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
