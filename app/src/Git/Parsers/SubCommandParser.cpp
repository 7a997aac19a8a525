/*
 * Turns the listing into one flat list in git's order, where the last argument tells headings
 * (true) from commands (false); a command belongs to the nearest heading before it.
 */
#include "Git/Parsers/SubCommandParser.hpp"

#include "AOS/StringUtils.hpp"

namespace Git::Parsers {

std::vector<SubCommand> SubCommandParser::parse(const std::string& output, std::ostream* trace)
{
    std::vector<SubCommand> commands;
    bool first = true;
    for (auto line : StringUtils::splitLines(output)) {
        if (trace != nullptr) {
            *trace << "LINE>" << line << "\n";
        }
        if (first) {
            first = false;
            continue;
        }
        if (line.size() <= 3) {
            continue;
        }
        // Tested before any trimming, because the indent alone tells a command from a heading.
        if (line.front() == ' ') {
            StringUtils::trimLeft(line);
            const auto blank = line.find(' ');
            if (blank == std::string::npos) {
                StringUtils::trimRight(line);
                commands.emplace_back(line, std::string(), false);
                continue;
            }
            // In "   add   Add files" the name ends at the first blank, and the padding left
            // before "Add files" is trimmed off.
            std::string description = line.substr(blank + 1);
            StringUtils::trim(description);
            commands.emplace_back(line.substr(0, blank), description, false);
        } else {
            StringUtils::trim(line);
            commands.emplace_back(line, std::string(), true);
        }
    }
    return commands;
}

}  // namespace Git::Parsers
