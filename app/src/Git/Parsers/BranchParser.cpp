#include "Git/Parsers/BranchParser.hpp"

#include "AOS/StringUtils.hpp"

namespace Git {

const std::vector<std::string> notMergedPatterns = {"error: The branch '", "' is not fully merged."};
const std::vector<std::string> errorPatterns = {"error:"};

bool containsInOrder(const std::string& text, const std::vector<std::string>& parts)
{
    if (text.empty()) {
        return false;
    }
    std::size_t from = 0;
    for (const auto& part : parts) {
        const auto at = text.find(part, from);
        if (at == std::string::npos) {
            return false;
        }
        from = at;
    }
    return true;
}

ErrorCode errorCodeFromOutput(const std::string& text)
{
    if (text.empty()) {
        return ErrorCode::None;
    }
    if (containsInOrder(text, notMergedPatterns)) {
        return ErrorCode::NotFullyMerged;
    }
    return containsInOrder(text, errorPatterns) ? ErrorCode::Error : ErrorCode::None;
}

namespace Parsers {

std::optional<Branch> BranchParser::parseLine(const std::string& line, BranchListMode mode, bool withoutCurrent)
{
    // Two marker characters and at least one of the name: a one-letter
    // branch is a branch. A branch name never holds a blank, so only " -> "
    // marks a symbolic reference; "x->y" is a valid branch name.
    if (line.size() < 3 || line.find(" -> ") != std::string::npos) {
        return std::nullopt;
    }
    // A detached HEAD ("(HEAD detached at 1a2b3c4)", "(no branch, rebasing
    // main)") is listed like a branch but is none: nothing can switch to it.
    // The blank tells it from a branch whose name begins with "(".
    if (line[2] == '(' && line.find(' ', 2) != std::string::npos) {
        return std::nullopt;
    }
    const bool current = line.front() == '*';
    switch (mode) {
    case BranchListMode::Local:
        if (current && withoutCurrent) {
            return std::nullopt;
        }
        return Branch(line.substr(2), current, false);
    case BranchListMode::Remote:
        return Branch(line.substr(2), false, true);
    default:
        return std::nullopt;
    }
}

std::vector<Branch> BranchParser::parse(const std::string& output, BranchListMode mode, bool withoutCurrent,
                                        std::ostream* trace)
{
    std::vector<Branch> branches;
    for (const auto& line : StringUtils::splitLines(output)) {
        if (trace != nullptr) {
            *trace << "LINE>" << line << "\n";
        }
        if (auto branch = parseLine(line, mode, withoutCurrent)) {
            branches.push_back(std::move(*branch));
        }
    }
    return branches;
}

}  // namespace Parsers
}  // namespace Git
