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

    // One entry per non-empty line "stash@{N}: message"; the id is the text
    // before the first ": ", the message everything after it. A line without
    // ": " is an id with an empty message.
    static std::vector<Stash> parseList(const std::string& output);

    // The summary's file lines ("path | count bars") give the paths, trimmed
    // and unquoted; git's closing count line becomes the summary.
    static StashSummary parseSummary(const std::string& output);
};

}  // namespace Git::Parsers
