#include "Git/Parsers/DiffTreeParser.hpp"

#include <string_view>

#include "AOS/StringUtils.hpp"
#include "Git/Parsers/QuotedName.hpp"

namespace Git::Parsers {

std::vector<DiffTreeFileStatus> DiffTreeParser::parse(const std::string& output, std::ostream* trace)
{
    std::vector<DiffTreeFileStatus> files;
    for (const auto& line : StringUtils::splitLines(output)) {
        if (trace != nullptr) {
            *trace << "LINE>" << line << "\n";
        }
        // Letter, tab and a name: a one-letter file name is a file.
        if (line.size() < 3) {
            continue;
        }
        const std::string status = line.substr(0, 1);
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            // Not git's form: the rest of the line is the path.
            std::string path = line.substr(1);
            files.emplace_back(StringUtils::trim(path), status);
            continue;
        }
        std::string_view path = std::string_view(line).substr(tab + 1);
        if (status == "R" || status == "C") {
            // A tab inside a name is always escaped: the first raw tab ends
            // the old name.
            const auto second = path.find('\t');
            if (second != std::string_view::npos) {
                path = path.substr(second + 1);
            }
        }
        files.emplace_back(QuotedName::unquote(path), status);
    }
    return files;
}

}  // namespace Git::Parsers
