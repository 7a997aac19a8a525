#include <iostream>

#include "Git/Command.hpp"
#include "Git/GitService.hpp"
#include "Git/Parsers/StatusParser.hpp"

namespace Git {

CurrentStatus GitService::getStatus(const Repository& repository) const
{
    traceSignature("virtual Git::CurrentStatus Git::GitService::getStatus(const Repository&) const");
    const auto result = run(repository, Command::status, true);
    if (isSilent(result) || !isClean(result)) {
        return {};
    }
    return parseTraced([&](std::ostream* trace) {
        return Parsers::StatusParser::parse(result.output.text, trace);
    });
}

}  // namespace Git
