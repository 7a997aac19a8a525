#include "Components/Content/DiffWordTracker.hpp"

#include <string_view>

#include "Components/Content/DiffTextRenderer.hpp"

namespace DiffTextRenderer {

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

void DiffWordTracker::compose(std::string_view line)
{
    using Components::MCC::appendFragment;
    const char first = line.empty() ? ' ' : line[0];
    if (first == '-') {
        appendFragment(oldLine, line, WordSide::Old, pens.removedBackground);
    } else if (first == '+') {
        appendFragment(newLine, line, WordSide::New, pens.addedBackground);
    } else {
        // A common fragment reads the same on every side.
        const std::size_t start = commonText.size();
        appendFragment(commonText, line, WordSide::Common, "");
        const std::string_view text = std::string_view(commonText).substr(start);
        oldLine.append(text);
        newLine.append(text);
    }
}

void DiffWordTracker::addFragment(std::string_view line)
{
    const char first = line.empty() ? ' ' : line[0];
    removed = removed || first == '-';
    added = added || first == '+';
    common = common || (first != '-' && first != '+');
    if (!scattered) {
        if (fragments.data() == nullptr) {
            fragments = line;
        } else if (line.data() == fragments.data() + fragments.size() + 1 &&
                   fragments.data()[fragments.size()] == '\n') {
            fragments = std::string_view(fragments.data(), fragments.size() + 1 + line.size());
        } else {
            // The texts are needed after all: the fragments so far first.
            if (!composeAlways) {
                Components::MCC::forEachFragment(fragments, [this](std::string_view fragment) { compose(fragment); });
            }
            scattered = true;
            fragments = {};
        }
    }
    if (composeAlways || scattered) {
        compose(line);
    }
}

void DiffWordTracker::finishSourceLine()
{
    finished = SourceLine{};
    finished.fragments = fragments;
    if (removed) {
        finished.removed = oldLine;
        if (added) {
            finished.added = newLine;
        } else if (common) {
            // The new version of the line is its common part.
            finished.added = commonText;
            finished.addedSide = WordSide::Common;
        }
    } else if (added) {
        if (common) {
            finished.removed = commonText;
            finished.removedSide = WordSide::Common;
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
    fragments = {};
    scattered = false;
}

}  // namespace DiffTextRenderer
