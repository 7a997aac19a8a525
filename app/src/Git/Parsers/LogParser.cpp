/*
 * Walks the output once with a single position, slicing four lines at a time into views of the
 * text and copying them into a Log only when all four were found.
 */
#include "Git/Parsers/LogParser.hpp"

#include <array>
#include <string_view>

namespace Git::Parsers {

std::vector<Log> LogParser::parse(const std::string& output, std::ostream* trace)
{
    std::vector<Log> logs;
    const std::string_view text(output);
    std::size_t position = 0;
    while (position < text.size()) {
        std::array<std::string_view, 4> fields;
        for (auto& field : fields) {
            const auto end = position < text.size() ? text.find('\n', position) : std::string_view::npos;
            // Text without a closing line break is not taken as a line: "a\nb\nc\nd" gives no
            // record, and the records before it are still returned.
            if (end == std::string_view::npos) {
                return logs;
            }
            field = text.substr(position, end - position);
            position = end + 1;
        }
        if (trace != nullptr) {
            *trace << "commit:" << fields[0] << "\nauthor:" << fields[1] << "\ndate:" << fields[2]
                   << "\ncomment:" << fields[3] << "\n";
        }
        logs.emplace_back(std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                          std::string(fields[3]));
    }
    return logs;
}

}  // namespace Git::Parsers
