#pragma once

#include <string>
#include <vector>

#include "AOS/Content.hpp"

namespace Git {

// The diff of one file, with what its header says. The constructor reads the
// header once so that the views only look at the flags. Its text and lines
// are a Content's (lines as views into the text), so that a view can take
// them over by move.
struct Diff : Content {
    std::string file;
    bool wordDiff = false;
    bool headerOnly = true; // no hunk header and no binary marker was met
    bool binary = false;
    bool modeChange = false;
    bool invalid = false; // not a well-formed git diff
    // tooLarge (Content): too long to show; none of the flags above is read.
    // With wordDiff: git's line form of the same diff (empty where git gave
    // none), for the hunks whose old lines the words cannot give.
    Content lineForm;

    Diff(const std::string& file, const Content& content, bool wordDiff);
    // Takes the text and its lines over without copying them.
    Diff(const std::string& file, Content&& content, bool wordDiff);
};

} // namespace Git
