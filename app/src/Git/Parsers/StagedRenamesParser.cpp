/*
 * Steps through the entries with one position, which a rename or copy advances by two entries, so
 * that its old name is not read as a status entry.
 */
#include "Git/Parsers/StagedRenamesParser.hpp"

#include <algorithm>
#include <utility>

namespace Git::Parsers {

namespace {

bool isRenameOrCopy(char letter)
{
    return letter == 'R' || letter == 'C';
}

}  // namespace

std::vector<StagedRename> StagedRenamesParser::parse(const std::string& output)
{
    std::vector<StagedRename> renames;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = std::min(output.find('\0', at), output.size());
        const std::string entry = output.substr(at, end - at);
        at = end + 1;
        // Two letters, a blank and a name need 4 characters at least.
        if (entry.size() < 4 || (!isRenameOrCopy(entry[0]) && !isRenameOrCopy(entry[1]))) {
            continue;
        }
        const std::size_t oldEnd = std::min(output.find('\0', at), output.size());
        StagedRename rename;
        rename.index = entry[0];
        rename.workTree = entry[1];
        rename.newName = entry.substr(3);
        // When the entry had no closing NUL, at is one past the size and substr would throw;
        // clamped, it gives an empty old name.
        rename.oldName = output.substr(std::min(at, output.size()), oldEnd - std::min(at, output.size()));
        at = oldEnd + 1;
        renames.push_back(std::move(rename));
    }
    return renames;
}

}  // namespace Git::Parsers
