#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace DiffTextRenderer {

// Follows a unified diff in line form: outside hunks every line is a header
// line until a hunk header ("@@ ") starts a hunk; inside, the first
// character tells the kind and the hunk's counts say where it ends.
// git's combined diff of an unmerged path ("diff --cc") is followed too: its
// hunk header has one "@" more than it has parents ("@@@ " for two) and one
// old range per parent, and each line one column per parent; a line is
// added when a column says "+", removed when one says "-". Old numbers are
// those of the first parent that holds the line.
class DiffLineTracker {
public:
    enum class Kind { HunkHeader, Header, Added, Removed, Marker, Context };

    // Classifies the line and moves the counts and line numbers on.
    Kind next(std::string_view line);

    // Whether the line last classified came inside a hunk.
    bool lastInHunk() const { return lastWasInHunk; }
    // The numbers that the line last classified took (removed and context
    // lines an old one, added and context lines a new one).
    int oldNumberTaken() const { return oldTaken; }
    int newNumberTaken() const { return newTaken; }
    // Right after a hunk header: at most how many lines the hunk holds
    // (its counts summed over every side).
    std::size_t hunkLines() const;

private:
    // Starts a combined hunk at its header; false for any other line.
    bool startCombinedHunk(std::string_view line);
    Kind nextCombined(std::string_view line);

    bool inHunk = false;
    bool lastWasInHunk = false;
    int oldNumber = 0;
    int newNumber = 0;
    int oldCount = 0;
    int newCount = 0;
    int oldTaken = 0;
    int newTaken = 0;
    // Per parent of a combined hunk (empty in a plain one).
    std::vector<int> parentNumbers;
    std::vector<int> parentCounts;
};

}  // namespace DiffTextRenderer
