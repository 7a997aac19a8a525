#include "Git/Diff.hpp"

#include <iostream>
#include <string_view>
#include <utility>

namespace Git {

namespace {

constexpr const char* Signature = "Git::Diff::Diff(const string&, const Content&, bool)";

// Lines before the first hunk that the header window covers.
constexpr std::size_t HeaderWindow = 7;
// git writes at most three rename or copy lines (score, from, to); more than
// that count against the window like any other line.
constexpr std::size_t MaxUncountedLines = 4;

bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

bool startsWithAny(std::string_view line, std::initializer_list<std::string_view> prefixes) {
    for (const auto prefix : prefixes) {
        if (startsWith(line, prefix)) {
            return true;
        }
    }
    return false;
}

// Rename and copy detection lines. They sit between "diff --git" and the
// mode lines, so they do not use up the window in which "@@" is looked for.
bool isRenameOrCopyLine(std::string_view line) {
    return startsWithAny(line, {"similarity index ", "dissimilarity index ", "rename from ",
                                "rename to ", "copy from ", "copy to "});
}

} // namespace

Diff::Diff(const std::string& file, const Content& content, bool wordDiff)
    : Diff(file, Content(content), wordDiff) {}

Diff::Diff(const std::string& file, Content&& content, bool wordDiff)
    : Content(std::move(content)), file(file), wordDiff(wordDiff) {
    if (tooLarge) {
        headerOnly = false;
        return;
    }
    if (lines.empty()) {
        invalid = true;
        return;
    }
    // git's line for an unmerged path with one side only (added by us,
    // deleted by them...) comes before the diff of the file against that
    // side, where there is one.
    const std::size_t first = startsWith(lines[0], "* Unmerged path ") && lines.size() > 1 ? 1 : 0;
    // git's combined diff of an unmerged path is a diff too.
    if (!startsWithAny(lines[first], {"diff --git ", "diff --cc ", "diff --combined "})) {
        invalid = true;
        // git's own line where a conflict has no diff to show (one side
        // deleted or added the path): expected, and shown as it is.
        if (startsWith(lines[0], "* Unmerged path ")) {
            return;
        }
        std::cerr << Signature << "() wrong first line of diff ! [" << lines[0] << "]"
                  << std::endl;
        return;
    }

    std::size_t counted = 0;
    std::size_t uncounted = 0;
    for (std::size_t n = first + 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (startsWith(line, "@@ ") || startsWith(line, "@@@")) {
            headerOnly = false;
            return;
        }
        // git writes two sections for one path whose kind changed (a file
        // replaced by a link, or by a drawer's files beside it): the first
        // may end with its header.
        if (startsWith(line, "diff --git ")) {
            counted = 0;
            uncounted = 0;
            continue;
        }
        if (uncounted < MaxUncountedLines && isRenameOrCopyLine(line)) {
            ++uncounted;
            continue;
        }
        if (++counted > HeaderWindow) {
            return;
        }
        if (startsWithAny(line, {"deleted file mode ", "new file mode ", "index "})) {
            continue;
        }
        if (startsWithAny(line, {"old mode ", "new mode ", "mode "})) {
            modeChange = true;
            continue;
        }
        if (startsWith(line, "Binary files ")) {
            binary = true;
            headerOnly = false;
            return;
        }
        if (startsWithAny(line, {"--- ", "+++ "}) || isRenameOrCopyLine(line)) {
            continue;
        }
        invalid = true;
        std::cerr << Signature << "() diff header error!" << std::endl;
        return;
    }
}

} // namespace Git
