/*
 * Cuts one file's part out of a patch by walking from header line to header line. nextHeader finds
 * where sections start, namesPath tests each header against the path, and the first match is
 * returned as a copy.
 */
#include "Components/Stash/PatchSection.hpp"

#include "AOS/StringUtils.hpp"
#include "Git/Parsers/QuotedName.hpp"

namespace Components::Stash {

namespace {

const std::string header = "diff --git ";

bool namesPath(const std::string& line, const std::string& path, const std::string& quoted)
{
    // The old name is tested at the start and the new one at the end, so "diff --git a/old.c
    // b/new.c" is found under old.c and new.c alike. The blank after the old name keeps x.c from
    // matching x.cpp.
    return StringUtils::startsWith(line, header + "a/" + path + " ") ||
           StringUtils::startsWith(line, header + "\"a/" + quoted + "\" ") ||
           StringUtils::endsWith(line, " b/" + path) || StringUtils::endsWith(line, " \"b/" + quoted + "\"");
}

// The start of the next line at or after at that begins a section.
std::size_t nextHeader(const std::string& patch, std::size_t at)
{
    while (at < patch.size()) {
        // Only line starts are compared, so at must be one; header text further along a line does
        // not count.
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
    const std::string quoted = Git::Parsers::QuotedName::quoteInner(path);
    for (std::size_t at = nextHeader(patch, 0); at != std::string::npos;) {
        const std::size_t lineEnd = patch.find('\n', at);
        const std::string line = patch.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
        // When the newline is the patch's last character, the search starts at the patch's size
        // and finds nothing, so the section runs to the end.
        const std::size_t next = lineEnd == std::string::npos ? std::string::npos : nextHeader(patch, lineEnd + 1);
        if (namesPath(line, path, quoted)) {
            return patch.substr(at, next == std::string::npos ? std::string::npos : next - at);
        }
        at = next;
    }
    return std::nullopt;
}

}  // namespace Components::Stash
