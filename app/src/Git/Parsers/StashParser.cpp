#include "Git/Parsers/StashParser.hpp"

#include "AOS/StringUtils.hpp"
#include "Git/Parsers/QuotedName.hpp"

namespace Git::Parsers {

std::vector<Stash> StashParser::parseList(const std::string& output)
{
    static const std::string separator = ": ";
    std::vector<Stash> stashes;
    for (const auto& line : StringUtils::splitLines(output)) {
        if (line.empty()) {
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
    std::vector<std::string> entries;
    for (const auto& line : StringUtils::splitLines(output)) {
        if (line.empty()) {
            continue;
        }
        // The counts after the separator hold no "|"; a name may.
        std::string entry = line.substr(0, line.rfind('|'));
        StringUtils::trim(entry);
        entries.push_back(std::move(entry));
    }
    std::string summary;
    if (!entries.empty()) {
        summary = std::move(entries.back());
        entries.pop_back();
    }
    // git writes names that hold quotes, tabs or line feeds C-quoted.
    for (auto& entry : entries) {
        entry = QuotedName::unquote(entry);
    }
    return StashSummary(entries, summary);
}

}  // namespace Git::Parsers
