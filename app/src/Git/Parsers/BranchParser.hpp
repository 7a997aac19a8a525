#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Git/Branch.hpp"
#include "Git/BranchListMode.hpp"
#include "Git/ErrorCode.hpp"

namespace Git {

// "error: The branch '" and "' is not fully merged.": git's refusal to
// delete a branch that is not merged, whatever the branch's name.
extern const std::vector<std::string> notMergedPatterns;
// "error:".
extern const std::vector<std::string> errorPatterns;

// Whether the parts occur in the text in list order, each searched from
// where the previous one was found. False for an empty text; an empty list
// holds.
bool containsInOrder(const std::string& text, const std::vector<std::string>& parts);

// How git answered a branch deletion: NotFullyMerged for its not-merged
// refusal, Error for any other "error:" text, None otherwise.
ErrorCode errorCodeFromOutput(const std::string& text);

namespace Parsers {

// Lines of "git branch --list" and "git branch --remotes": two marker
// characters ("* " for the current branch), then the name.
class BranchParser {
public:
    BranchParser() = delete;

    // The branch of one line, or nothing for a line that names none: a line
    // without a name, a symbolic reference ("origin/HEAD -> origin/main"), the current
    // branch when withoutCurrent is set, or a mode other than Local/Remote.
    static std::optional<Branch> parseLine(const std::string& line, BranchListMode mode, bool withoutCurrent);

    // Every branch of a listing, in git's order; trace (when not null)
    // receives "LINE>" and each line.
    static std::vector<Branch> parse(const std::string& output, BranchListMode mode, bool withoutCurrent,
                                     std::ostream* trace);
};

}  // namespace Parsers
}  // namespace Git
