#include "Components/Content/DiffLineTracker.hpp"

#include "Components/Content/DiffTextRenderer.hpp"

namespace DiffTextRenderer {

DiffLineTracker::Kind DiffLineTracker::next(const std::string& line)
{
    lastWasInHunk = inHunk;
    const char first = line.empty() ? '\0' : line[0];
    Kind kind = Kind::Context;
    if (!inHunk) {
        if (line.starts_with("@@ ")) {
            parseHunkHeader(line, newNumber, newCount, oldNumber, oldCount);
            inHunk = true;
            return Kind::HunkHeader;
        }
        // A no-newline marker after the hunk's last line ends that hunk's
        // business; any other line outside a hunk is a header line.
        if (first != '\\') {
            return Kind::Header;
        }
        kind = Kind::Marker;
    } else if (first == '+') {
        kind = Kind::Added;
        --newCount;
        newTaken = newNumber++;
    } else if (first == '-') {
        kind = Kind::Removed;
        --oldCount;
        oldTaken = oldNumber++;
    } else if (first == '\\') {
        kind = Kind::Marker;
    } else {
        --oldCount;
        --newCount;
        oldTaken = oldNumber++;
        newTaken = newNumber++;
    }
    if (oldCount == 0 && newCount == 0) {
        inHunk = false;
    }
    return kind;
}

}  // namespace DiffTextRenderer
