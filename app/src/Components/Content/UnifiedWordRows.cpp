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

}  // namespace

UnifiedWordRows::UnifiedWordRows(bool hideHeader, const DiffPens& pens, UnifiedRows& rows)
    : hideHeader(hideHeader),
      pens(pens),
      rows(rows),
      oldPen(std::string(WordRowsRightAligned) + OldNumberPen),
      newPen(std::string(WordRowsRightAligned) + NewNumberPen),
      removedPen(lastingPen(pens.removed + "-")),
      addedPen(lastingPen(pens.added + "+")),
      removedHighlight(lastingPen(pens.removedBackground)),
      addedHighlight(lastingPen(pens.addedBackground))
{
}

void UnifiedWordRows::addRow(const DiffWordTracker::Row& row)
{
    using WordSide = DiffWordTracker::WordSide;
    ContentListRow& record = rows.row;
    const bool kept = row.fragments.data() != nullptr;
    switch (row.side) {
    case WordSide::Old:
        setNumber(record.oldNumber, oldPen, row.oldNumber);
        record.newNumber[0] = '\0';
        if (kept) {
            rows.addWords(removedPen, row.fragments, keptSide(row.side), removedHighlight);
        } else {
            rows.addText(pens.removed + "-" + row.text);
        }
        break;
    case WordSide::New:
        record.oldNumber[0] = '\0';
        setNumber(record.newNumber, newPen, row.newNumber);
        if (kept) {
            rows.addWords(addedPen, row.fragments, keptSide(row.side), addedHighlight);
        } else {
            rows.addText(pens.added + "+" + row.text);
        }
        break;
    case WordSide::Common:
        setNumber(record.oldNumber, WordRowsRightAligned, row.oldNumber);
        setNumber(record.newNumber, WordRowsRightAligned, row.newNumber);
        if (kept) {
            rows.addWords(" ", row.fragments, ContentListRow::Kept::CommonWords, "");
        } else {
            rows.addText(" " + row.text);
        }
        break;
    }
}

void UnifiedWordRows::addLine(DiffWordTracker::Kind kind, std::string_view line)
{
    if (kind == DiffWordTracker::Kind::HunkHeader) {
        rows.add(WordRowsHunkNumber, WordRowsHunkNumber, WordRowsHunkHeaderPen + literalText(line));
    } else if (!hideHeader) {
        rows.add("--", "--", WordRowsHunkHeaderPen + literalText(line));
    }
}

}  // namespace DiffTextRenderer
