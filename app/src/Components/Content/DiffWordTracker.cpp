#include "Components/Content/DiffWordTracker.hpp"

#include <string_view>

#include "AOS/SafeFormat.hpp"
#include "Components/Content/DiffTextRenderer.hpp"

namespace DiffTextRenderer {

namespace {

constexpr const char* BackgroundOn = "\033B";
constexpr const char* BackgroundOff = "\033F";

}  // namespace

DiffWordTracker::Kind DiffWordTracker::next(std::string_view line)
{
    if (line.starts_with('@')) {
        parseHunkHeader(std::string(line), newNumber, newCount, oldNumber, oldCount);
        inHunk = true;
        return Kind::HunkHeader;
    }
    if (!inHunk) {
        return Kind::Header;
    }
    if (line.starts_with('~')) {
        finishSourceLine();
        return Kind::SourceLineEnd;
    }
    addFragment(line);
    return Kind::Fragment;
}

void DiffWordTracker::addFragment(std::string_view line)
{
    // git never writes an empty line here; one is taken as an empty common
    // fragment, as a context line that lost its blank would be.
    const char first = line.empty() ? ' ' : line[0];
    // The fragments sit between the background escapes: their own are shown.
    const std::string text = line.empty() ? std::string() : literalText(line.substr(1));
    if (first == '-') {
        oldLine.append(BackgroundOn).append(pens.removedBackground).append(text).append(BackgroundOff);
        removed = true;
    } else if (first == '+') {
        newLine.append(BackgroundOn).append(pens.addedBackground).append(text).append(BackgroundOff);
        added = true;
    } else {
        commonText.append(text);
        oldLine.append(text);
        newLine.append(text);
        common = true;
    }
}

void DiffWordTracker::finishSourceLine()
{
    finished = SourceLine{};
    if (removed) {
        finished.removed = oldLine;
        if (added) {
            finished.added = newLine;
        } else if (common) {
            // The new version of the line is its common part.
            finished.added = commonText;
        }
    } else if (added) {
        if (common) {
            finished.removed = commonText;
        }
        finished.added = newLine;
    } else {
        // Also for an empty source line, which is a "~" alone.
        finished.common = commonText;
    }
    if (finished.removed || finished.common) {
        finished.oldNumber = oldNumber++;
    }
    if (finished.added || finished.common) {
        finished.newNumber = newNumber++;
    }
    oldLine.clear();
    newLine.clear();
    commonText.clear();
    removed = added = common = false;
}

}  // namespace DiffTextRenderer
