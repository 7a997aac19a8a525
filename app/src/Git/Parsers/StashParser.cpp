/*
 * Reads two separate git outputs. parseList goes line by line and tries the tabbed form before the
 * ": " form. parseSummary moves one position from NUL to NUL, and what follows the last NUL is the
 * summary.
 */
#include "Git/Parsers/StashParser.hpp"

#include "AOS/StringUtils.hpp"

namespace Git::Parsers {

namespace {

// Accepts 40 lowercase hex digits or more, so longer object names pass too.
bool isCommitName(const std::string& text)
{
    return text.size() >= 40 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::vector<Stash> StashParser::parseList(const std::string& output)
{
    static const std::string separator = ": ";
    std::vector<Stash> stashes;
    for (const auto& line : StringUtils::splitLines(output)) {
        if (line.empty()) {
            continue;
        }
        const auto commitEnd = line.find('\t');
        const auto idEnd = commitEnd == std::string::npos ? std::string::npos : line.find('\t', commitEnd + 1);
        // The commit test keeps a line such as "stash@{0}: a<TAB>b<TAB>c" out of this branch,
        // though it holds two tabs.
        if (idEnd != std::string::npos && isCommitName(line.substr(0, commitEnd))) {
            stashes.emplace_back(line.substr(commitEnd + 1, idEnd - commitEnd - 1), line.substr(idEnd + 1),
                                 line.substr(0, commitEnd));
            continue;
        }
        const auto at = line.find(separator);
        if (at == std::string::npos) {
            stashes.emplace_back(line, std::string());
        } else {
            stashes.emplace_back(line.substr(0, at), line.substr(at + separator.size()));
        }
    }
    return stashes;
}

StashSummary StashParser::parseSummary(const std::string& output)
{
    std::vector<std::string> files;
    std::string summary;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\0', at);
        if (end == std::string::npos) {
            summary = output.substr(at);
            StringUtils::trim(summary);
            break;
        }
        const std::size_t addedEnd = output.find('\t', at);
        // npos is passed on as it is, since npos + 1 would wrap to 0 and search from the start.
        const std::size_t deletedEnd = addedEnd == std::string::npos ? addedEnd : output.find('\t', addedEnd + 1);
        // A second tab beyond end belongs to a later record.
        if (deletedEnd == std::string::npos || deletedEnd > end) {
            at = end + 1;  // not a record: skipped
            continue;
        }
        // For "3<TAB>1<TAB>a.txt" at 0, deletedEnd is 3 and end is 9, so 5 characters from 4 are
        // the path. Nothing after the second tab marks a rename.
        if (deletedEnd + 1 < end) {
            files.push_back(output.substr(deletedEnd + 1, end - deletedEnd - 1));
            at = end + 1;
            continue;
        }
        // A rename: the old name, then the new one.
        const std::size_t oldEnd = output.find('\0', end + 1);
        const std::size_t newEnd = oldEnd == std::string::npos ? oldEnd : output.find('\0', oldEnd + 1);
        // A rename cut short ends the reading: the files so far are kept and the summary stays
        // empty.
        if (newEnd == std::string::npos) {
            break;
        }
        files.push_back(output.substr(oldEnd + 1, newEnd - oldEnd - 1));
        at = newEnd + 1;
    }
    return StashSummary(files, summary);
}

}  // namespace Git::Parsers
