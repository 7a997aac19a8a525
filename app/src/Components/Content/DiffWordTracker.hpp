#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Components/Content/DiffPens.hpp"

namespace DiffTextRenderer {

// Follows git's word-diff porcelain output: after the first hunk header
// ("@") every line is a fragment of a source line (" " common, "-" removed,
// "+" added) until "~" ends the source line; every "@" line starts the
// numbering again. The hunk counts play no part.
class DiffWordTracker {
public:
    enum class Kind { HunkHeader, Header, Fragment, SourceLineEnd };

    // The rows that one source line gives, in this order: removed, added,
    // or common alone.
    struct SourceLine {
        std::optional<std::string> removed;
        std::optional<std::string> added;
        std::optional<std::string> common;
        int oldNumber = 0;  // taken by the removed or the common row
        int newNumber = 0;  // taken by the added or the common row
    };

    explicit DiffWordTracker(const DiffPens& pens) : pens(pens) {}

    // Classifies the line; at the end of a source line, sourceLine() holds
    // its rows until the next call.
    Kind next(std::string_view line);
    const SourceLine& sourceLine() const { return finished; }

private:
    void addFragment(std::string_view line);
    void finishSourceLine();

    const DiffPens& pens;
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
    SourceLine finished;
};

}  // namespace DiffTextRenderer
