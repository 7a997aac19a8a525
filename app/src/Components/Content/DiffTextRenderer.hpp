#pragma once

#include <string>

#include "AOS/Content.hpp"

#include "MUI/List.hpp"
// Turns the lines of a diff into MUI text: one formatted text for the
// "Context Raw" and "Unified Simple" display modes, list rows for "Unified"
// and "Split". The operations keep nothing between calls; the diff colours
// are read from the settings at every call.
namespace DiffTextRenderer {

// Reads the ranges of a hunk header ("@@ -a,b +c,d @@ text") into the four
// values, the new range first; a range without a comma counts one line.
// Never throws: a header that cannot be read is reported on the standard
// error stream and the values not yet read keep what they held.
void parseHunkHeader(const std::string& line, int& newStart, int& newCount, int& oldStart, int& oldCount);

// Display mode 1: every line once, the header lines and hunk headers marked.
std::string renderContextRaw(const Content& content, bool wordDiff);

// The word form's renderers take git's line form of the same diff too, when
// there is one (lineForm): a hunk whose rows the words cannot give exactly is
// shown in it (DiffWordTracker).

// Display mode 2: the hunk lines behind two line-number columns, coloured.
std::string renderUnifiedSimple(const Content& content, bool hideHeader, bool wordDiff,
                                const Content* lineForm = nullptr);

// The lists are wrappers, passed as the value objects they are.

class RowsAhead;

// Display mode 3: fills a "ContentList" with numbered rows; those made
// ahead while git's output arrived when they are the content's.
void renderUnified(const Content& content, bool hideHeader, bool wordDiff, MUI::List list,
                   const Content* lineForm = nullptr, RowsAhead* ahead = nullptr);

// Display mode 4: fills two "ContentSplitList"s, the old lines on the left
// and the new ones on the right, row for row.
void renderSplit(const Content& content, bool hideHeader, bool wordDiff, MUI::List left, MUI::List right,
                 const Content* lineForm = nullptr);

// Adds empty rows to the shorter list until the balance (rows added only to
// the right minus rows added only to the left) is 0.
void balanceSplitLists(int& balance, MUI::List left, MUI::List right);

}  // namespace DiffTextRenderer
