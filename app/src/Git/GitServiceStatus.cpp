#include <iostream>
#include <utility>

#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StatusParser.hpp"

namespace Git {

CurrentStatus GitService::getStatus(const Repository& repository) const
{
    traceSignature("virtual Git::CurrentStatus Git::GitService::getStatus(const Repository&) const");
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
