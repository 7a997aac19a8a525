#pragma once

#include <string>
#include <string_view>

#include "Components/Content/DiffLineTracker.hpp"
#include "Components/Content/DiffPens.hpp"
#include "Components/Content/UnifiedRows.hpp"

namespace DiffTextRenderer {

// The unified list's rows of a diff in line form, made a line at a time:
// each row shows the line itself, which must stay where it is as long as
// the list holds the row (the view keeps its content).
class UnifiedLineRows {
public:
    UnifiedLineRows(bool hideHeader, const DiffPens& pens, UnifiedRows& rows);
    // Its parts point into its own texts.
    UnifiedLineRows(const UnifiedLineRows&) = delete;
    UnifiedLineRows& operator=(const UnifiedLineRows&) = delete;

    void add(std::string_view line);

private:
    using Part = UnifiedRows::Part;
    using Column = UnifiedRows::Column;

    bool hideHeader;
    UnifiedRows& rows;
    const std::string addedNumber;
    const std::string removedNumber;
    // The texts rows share, looked up once for the whole diff.
    const Part addedPrefix;
    const Part removedPrefix;
    const Part rightAligned;
    const Part hunkColumn;
    const Part markerColumn;
    const Part none;
    const Part addedPen;
    const Part removedPen;
    const Part hunkHeaderPen;
    const Part headerPen;
    const Part markerPen;
    DiffLineTracker tracker;
};

}  // namespace DiffTextRenderer
