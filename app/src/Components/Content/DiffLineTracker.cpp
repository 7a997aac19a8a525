/*
 * Classifies the lines of a diff one at a time, in the order they come, by counting down the sizes
 * that a hunk header announces. Outside a hunk, next() looks for a plain header, then for a
 * combined one through startCombinedHunk(). Inside, it counts by itself or leaves the line to
 * nextCombined(), depending on whether parentCounts holds anything. The numbers taken stay until a
 * later line replaces them, so they are to be read right after the line that set them.
 */
#include "Components/Content/DiffLineTracker.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "Components/Content/DiffTextRenderer.hpp"

namespace DiffTextRenderer {

namespace {

// "a,b" or "a" (a count of 1) after its sign; false when no number starts it.
bool readRange(std::string_view text, int& start, int& count)
{
    const std::string range(text);
    char* end = nullptr;
    start = static_cast<int>(std::strtol(range.c_str(), &end, 10));
    if (end == range.c_str()) {
        return false;
    }
    // "12,3" gives 12 and 3, "12" gives 12 and 1.
    count = *end == ',' ? static_cast<int>(std::strtol(end + 1, nullptr, 10)) : 1;
    return true;
}

}  // namespace

DiffLineTracker::Kind DiffLineTracker::next(std::string_view line)
{
    // Saved before the line moves the state, so a hunk's last line still reports true and its
    // header false.
    lastWasInHunk = inHunk;
    const char first = line.empty() ? '\0' : line[0];
    Kind kind = Kind::Context;
    if (!inHunk) {
        if (line.starts_with("@@ ")) {
            parseHunkHeader(std::string(line), newNumber, newCount, oldNumber, oldCount);
            inHunk = true;
            return Kind::HunkHeader;
        }
        if (startCombinedHunk(line)) {
            inHunk = true;
            return Kind::HunkHeader;
        }
        // A no-newline marker after the hunk's last line ends that hunk's
        // business; any other line outside a hunk is a header line.
        if (first != '\\') {
            return Kind::Header;
        }
        kind = Kind::Marker;
    } else if (!parentCounts.empty()) {
        return nextCombined(line);
    } else if (first == '+') {
        kind = Kind::Added;
        --newCount;
        newTaken = newNumber++;
    } else if (first == '-') {
        // Inside a hunk the first character decides, so a removed "-- x", which arrives as "---
        // x", is not taken for a file header.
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

// A context line counts once per side, which makes the sum an upper bound: "@@ -3,2 +3,3 @@" gives
// 5, though two context lines and an added one make only 3.
std::size_t DiffLineTracker::hunkLines() const
{
    const auto counted = [](int count) { return static_cast<std::size_t>(std::max(0, count)); };
    std::size_t lines = counted(newCount);
    if (parentCounts.empty()) {
        return lines + counted(oldCount);
    }
    for (const int count : parentCounts) {
        lines += counted(count);
    }
    return lines;
}

// Members change only once every range has been read, so a line rejected halfway leaves the
// tracker as it was.
bool DiffLineTracker::startCombinedHunk(std::string_view line)
{
    const std::size_t marks = line.find_first_not_of('@');
    if (marks == std::string::npos || marks < 3 || line[marks] != ' ') {
        return false;
    }
    // "@@@ -1,2 -1,3 +1,4 @@@" opens with three marks, so it has two parents: two "-" ranges, then
    // the "+" range of the result.
    const std::size_t parents = marks - 1;
    std::vector<int> numbers;
    std::vector<int> counts;
    std::size_t at = marks + 1;
    for (std::size_t i = 0; i <= parents; ++i) {
        const char sign = i < parents ? '-' : '+';
        if (at >= line.size() || line[at] != sign) {
            return false;
        }
        const std::size_t end = std::min(line.find(' ', at), line.size());
        int number = 0;
        int count = 0;
        if (!readRange(std::string_view(line).substr(at + 1, end - at - 1), number, count)) {
            return false;
        }
        if (i < parents) {
            numbers.push_back(number);
            counts.push_back(count);
        } else {
            newNumber = number;
            newCount = count;
        }
        at = end + 1;
    }
    parentNumbers = std::move(numbers);
    parentCounts = std::move(counts);
    return true;
}

DiffLineTracker::Kind DiffLineTracker::nextCombined(std::string_view line)
{
    const std::size_t parents = parentCounts.size();
    const std::string_view columns = std::string_view(line).substr(0, std::min(parents, line.size()));
    const auto column = [&columns](std::size_t i) { return i < columns.size() ? columns[i] : ' '; };
    Kind kind = Kind::Context;
    bool oldTakenSet = false;
    if (!line.empty() && line[0] == '\\') {
        return Kind::Marker;
    }
    if (columns.find('-') != std::string_view::npos) {
        // Only in the parents whose column says so.
        kind = Kind::Removed;
        for (std::size_t i = 0; i < parents; ++i) {
            if (column(i) == '-') {
                --parentCounts[i];
                if (!oldTakenSet) {
                    oldTaken = parentNumbers[i];
                    oldTakenSet = true;
                }
                ++parentNumbers[i];
            }
        }
    } else {
        // In the result, and in every parent whose column is blank.
        kind = columns.find('+') != std::string_view::npos ? Kind::Added : Kind::Context;
        --newCount;
        newTaken = newNumber++;
        // With two parents, "+ " lowers only the second parent's count and takes its old number;
        // "++" touches no parent and leaves oldTaken alone.
        for (std::size_t i = 0; i < parents; ++i) {
            if (column(i) != '+') {
                --parentCounts[i];
                if (!oldTakenSet) {
                    oldTaken = parentNumbers[i];
                    oldTakenSet = true;
                }
                ++parentNumbers[i];
            }
        }
    }
    if (newCount <= 0 && std::all_of(parentCounts.begin(), parentCounts.end(), [](int n) { return n <= 0; })) {
        inHunk = false;
        // next() and hunkLines() take a filled parentCounts for a combined hunk, so it must be
        // emptied before a plain one can follow.
        parentCounts.clear();
        parentNumbers.clear();
    }
    return kind;
}

}  // namespace DiffTextRenderer
