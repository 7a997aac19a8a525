/*
 * Adds the rows of a diff in word form to a UnifiedRows, with the old and new line numbers in two
 * columns. addRow has two paths: a row with fragments goes in through parts looked up once in the
 * constructor, while one without is composed as text, its numbers set in the record rows.row.
 * Header lines come in through addLine.
 */
#include "Components/Content/UnifiedWordRows.hpp"

#include "AOS/SafeFormat.hpp"
#include "Components/Content/RowFields.hpp"
#include "Components/MCC/ContentListRow.hpp"

namespace DiffTextRenderer {

namespace {

using Components::MCC::ContentListRow;

constexpr const char* WordRowsHunkHeaderPen = "\033""2\033b\033u\033-";
constexpr const char* WordRowsHunkNumber = "\033V  ";
constexpr const char* WordRowsRightAligned = "\033r";

}  // namespace

ContentListRow::Kept keptSide(Components::MCC::WordSide side)
{
    switch (side) {
    case Components::MCC::WordSide::Old:
        return ContentListRow::Kept::OldWords;
    case Components::MCC::WordSide::New:
        return ContentListRow::Kept::NewWords;
    case Components::MCC::WordSide::Common:
        break;
    }
    return ContentListRow::Kept::CommonWords;
}

// Members are initialised in the order the class declares them, so oldPen and newPen must stay
// declared ahead of the prefixes, which are made from their c_str().
UnifiedWordRows::UnifiedWordRows(bool hideHeader, const DiffPens& pens, UnifiedRows& rows)
    : hideHeader(hideHeader),
      pens(pens),
      rows(rows),
      oldPen(std::string(WordRowsRightAligned) + OldNumberPen),
      newPen(std::string(WordRowsRightAligned) + NewNumberPen),
      oldPrefix(UnifiedRows::part(oldPen.c_str())),
      newPrefix(UnifiedRows::part(newPen.c_str())),
      rightAligned(UnifiedRows::part(WordRowsRightAligned)),
      none(UnifiedRows::part("")),
      commonPen(UnifiedRows::part(" ")),
      removedPen(UnifiedRows::part(lastingPen(pens.removed + "-"))),
      addedPen(UnifiedRows::part(lastingPen(pens.added + "+"))),
      removedHighlight(UnifiedRows::part(lastingPen(pens.removedBackground))),
      addedHighlight(UnifiedRows::part(lastingPen(pens.addedBackground)))
{
}

void UnifiedWordRows::addRow(const DiffWordTracker::Row& row)
{
    using WordSide = DiffWordTracker::WordSide;
    using Column = UnifiedRows::Column;
    ContentListRow& record = rows.row;
    // The pointer decides, not the length: an empty view into the content still takes the fragment
    // path, and only a default view falls through to row.text.
    const bool kept = row.fragments.data() != nullptr;
    if (kept) {
        const Column empty{&none};
        switch (row.side) {
        case WordSide::Old:
            // An old row numbered 12 has 12 in the first column and the shared empty part in the
            // second; a new row is the other way round.
            rows.addWords(removedPen, row.fragments, keptSide(row.side), removedHighlight,
                          Column{&oldPrefix, row.oldNumber, true}, empty);
            break;
        case WordSide::New:
            rows.addWords(addedPen, row.fragments, keptSide(row.side), addedHighlight, empty,
                          Column{&newPrefix, row.newNumber, true});
            break;
        case WordSide::Common:
            rows.addWords(commonPen, row.fragments, ContentListRow::Kept::CommonWords, none,
                          Column{&rightAligned, row.oldNumber, true}, Column{&rightAligned, row.newNumber, true});
            break;
        }
        return;
    }
    // The record belongs to rows and outlives this call, so a side without a number has its column
    // emptied here rather than left with an earlier row's.
    switch (row.side) {
    case WordSide::Old:
        setNumber(record.oldNumber, oldPen, row.oldNumber);
        record.newNumber[0] = '\0';
        rows.addText(pens.removed + "-" + row.text);
        break;
    case WordSide::New:
        record.oldNumber[0] = '\0';
        setNumber(record.newNumber, newPen, row.newNumber);
        rows.addText(pens.added + "+" + row.text);
        break;
    case WordSide::Common:
        setNumber(record.oldNumber, WordRowsRightAligned, row.oldNumber);
        setNumber(record.newNumber, WordRowsRightAligned, row.newNumber);
        rows.addText(" " + row.text);
        break;
    }
}

void UnifiedWordRows::addLine(DiffWordTracker::Kind kind, std::string_view line)
{
    // hideHeader doesn't apply to hunk headers: they are added either way, and only the other
    // header lines are dropped.
    if (kind == DiffWordTracker::Kind::HunkHeader) {
        rows.add(WordRowsHunkNumber, WordRowsHunkNumber, WordRowsHunkHeaderPen + literalText(line));
    } else if (!hideHeader) {
        rows.add("--", "--", WordRowsHunkHeaderPen + literalText(line));
    }
}

}  // namespace DiffTextRenderer
