#pragma once

#include <string>
#include <string_view>

#include "Components/Content/DiffPens.hpp"
#include "Components/Content/DiffWordTracker.hpp"
#include "Components/Content/UnifiedRows.hpp"
#include "Components/MCC/ContentListRow.hpp"

namespace DiffTextRenderer {

// How a row of a word-form line keeps its side's fragments.
Components::MCC::ContentListRow::Kept keptSide(Components::MCC::WordSide side);

// The unified list's rows of a diff in word form, a row or a header line at
// a time. A row whose fragments lie in the content is composed from them
// when the list shows it, so the list holds no copy: the content must stay
// where it is as long as the list holds the row.
class UnifiedWordRows {
public:
    UnifiedWordRows(bool hideHeader, const DiffPens& pens, UnifiedRows& rows);
    // Its pens point into its own texts.
    UnifiedWordRows(const UnifiedWordRows&) = delete;
    UnifiedWordRows& operator=(const UnifiedWordRows&) = delete;

    void addRow(const DiffWordTracker::Row& row);
    // A header or hunk header line.
    void addLine(DiffWordTracker::Kind kind, std::string_view line);

private:
    bool hideHeader;
    const DiffPens& pens;
    UnifiedRows& rows;
    const std::string oldPen;
    const std::string newPen;
    // The texts rows share, looked up once for the whole diff.
    using Part = UnifiedRows::Part;
    const Part oldPrefix;
    const Part newPrefix;
    const Part rightAligned;
    const Part none;
    const Part commonPen;
    const Part removedPen;
    const Part addedPen;
    const Part removedHighlight;
    const Part addedHighlight;
};

}  // namespace DiffTextRenderer
