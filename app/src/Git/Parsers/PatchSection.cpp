#include "Git/Parsers/PatchSection.hpp"

#include <string_view>

#include "Git/Parsers/QuotedName.hpp"

namespace Git::Parsers {

namespace {

const std::string header = "diff --git ";

// The lines of a section's extended header (after its "diff --git" line, up
// to the first line of its contents).
bool endsExtendedHeader(std::string_view line)
{
    return line.starts_with("--- ") || line.starts_with("+++ ") || line.starts_with("@@") ||
           line.starts_with("Binary files ");
}

// The name as git writes it on a header line: bare, or C-quoted in double
// quotes with the prefix inside.
bool isName(std::string_view text, std::string_view prefix, const std::string& path, const std::string& quoted)
{
    const std::string bare = std::string(prefix) + path;
    const std::string inQuotes = "\"" + std::string(prefix) + quoted + "\"";
    return text == bare || text == inQuotes;
}

// Whether the section of these lines is the path's: a rename's (or copy's)
// by its new name alone, any other by its whole "diff --git" line, which
// names the path twice.
bool namesPath(std::string_view section, const std::string& path, const std::string& quoted)
{
    std::size_t at = section.find('\n');
    const std::string_view first = section.substr(0, at);
    while (at != std::string_view::npos) {
        const std::size_t begin = at + 1;
        at = section.find('\n', begin);
        const std::string_view line = section.substr(begin, at == std::string_view::npos ? at : at - begin);
        if (endsExtendedHeader(line)) {
            break;
        }
        for (const std::string_view target : {std::string_view("rename to "), std::string_view("copy to ")}) {
            if (line.starts_with(target)) {
                return isName(line.substr(target.size()), "", path, quoted);
            }
        }
    }
    return first == header + "a/" + path + " b/" + path ||
           first == header + "\"a/" + quoted + "\" \"b/" + quoted + "\"";
}

// The start of the next line at or after at that begins a section.
std::size_t nextHeader(const std::string& patch, std::size_t at)
{
    while (at < patch.size()) {
        if (patch.compare(at, header.size(), header) == 0) {
            return at;
        }
        const std::size_t end = patch.find('\n', at);
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    return std::string::npos;
}

}  // namespace

std::optional<std::string> patchSection(const std::string& patch, const std::string& path)
{
    const std::string quoted = QuotedName::quoteInner(path);
    for (std::size_t at = nextHeader(patch, 0); at != std::string::npos;) {
        const std::size_t lineEnd = patch.find('\n', at);
        const std::size_t next = lineEnd == std::string::npos ? std::string::npos : nextHeader(patch, lineEnd + 1);
        const std::string_view section =
            std::string_view(patch).substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (namesPath(section, path, quoted)) {
            return std::string(section);
        }
        at = next;
    }
    return std::nullopt;
}

}  // namespace Git::Parsers
