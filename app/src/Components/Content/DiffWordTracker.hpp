#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Components/Content/DiffPens.hpp"
#include "Components/MCC/WordFragments.hpp"

namespace DiffTextRenderer {

// Follows git's word-diff porcelain output: after the first hunk header
// ("@") every line is a fragment of a source line (" " common, "-" removed,
// "+" added) until "~" ends the source line; every "@" line starts the
// numbering again. The hunk counts play no part.
class DiffWordTracker {
public:
    enum class Kind { HunkHeader, Header, Fragment, SourceLineEnd };

    using WordSide = Components::MCC::WordSide;

    // The rows that one source line gives, in this order: removed, added,
    // or common alone. Each is also the side (removedSide, addedSide, or
    // the common one) of the fragment lines, which are one stretch of the
    // text the lines came from when they followed each other there (no
    // data otherwise), so that a row can be composed again from them.
    struct SourceLine {
        std::optional<std::string> removed;
        std::optional<std::string> added;
        std::optional<std::string> common;
        int oldNumber = 0;  // taken by the removed or the common row
        int newNumber = 0;  // taken by the added or the common row
        std::string_view fragments;
        WordSide removedSide = WordSide::Old;
        WordSide addedSide = WordSide::New;
    };

    // Without composeTexts, a source line whose fragments lie together in
    // one text gives its rows as empty texts (the fragments are there to
    // compose them from); scattered fragments are always composed.
    explicit DiffWordTracker(const DiffPens& pens, bool composeTexts = true)
        : pens(pens), composeAlways(composeTexts)
    {
    }

    // Classifies the line; at the end of a source line, sourceLine() holds
    // its rows until the next call.
    Kind next(std::string_view line);
    const SourceLine& sourceLine() const { return finished; }

private:
    void addFragment(std::string_view line);
    void compose(std::string_view line);
    void finishSourceLine();

    const DiffPens& pens;
    bool composeAlways = true;
    bool inHunk = false;
    int oldNumber = 0;
    int newNumber = 0;
    int oldCount = 0;  // read by the header parser only
    int newCount = 0;
    std::string oldLine;
    std::string newLine;
    std::string commonText;
    bool removed = false;
    bool added = false;
    bool common = false;
    std::string_view fragments;  // so far; no data once they stop following each other
    bool scattered = false;
    SourceLine finished;
};

}  // namespace DiffTextRenderer
