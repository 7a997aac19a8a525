#pragma once

#include <string>
#include <vector>

#include "Git/Stash.hpp"
#include "Git/StashSummary.hpp"

namespace Git::Parsers {

// git's stash listing and its per-stash change summary.
class StashParser {
public:
    StashParser() = delete;

    // One entry per non-empty line. A line "commit<TAB>id<TAB>message" (the
    // program's listing format) gives all three; git's own form
    // "stash@{N}: message" is split at the first ": ", and a line without
    // ": " is an id with an empty message.
    static std::vector<Stash> parseList(const std::string& output);

    // git's "--numstat -z --shortstat" output: NUL-ended records
    // "added<TAB>deleted<TAB>path", a rename as "added<TAB>deleted<TAB>"
    // followed by the old and the new path, each NUL-ended; then the count
    // line. Files keep git's order, each by its whole path (a rename by its
    // new one); the summary is the count line, trimmed.
    static StashSummary parseSummary(const std::string& output);
};

}  // namespace Git::Parsers
