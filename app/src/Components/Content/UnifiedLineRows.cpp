/*
 * Turns each diff line into a row of the unified list. The tracker classifies the line first and
 * advances the old and new line numbers, so lines must come in order and each exactly once; the
 * kind then picks the pen and what the two number columns show. Rows carry the line as a view,
 * with shared texts looked up once in the constructor.
 */
#include "Components/Content/UnifiedLineRows.hpp"

#include <algorithm>
#include <cstddef>

#include "Components/Content/RowFields.hpp"

namespace DiffTextRenderer {

namespace {

constexpr const char* LineRowsRightAligned = "\033r";
constexpr std::size_t MostExpectedRows = std::size_t{1} << 20;

}  // namespace

// The prefix parts keep pointers into addedNumber and removedNumber, so those strings must stay
// declared before them. The two line pens are joined in temporaries, hence lastingPen, which gives
// them a lasting address.
UnifiedLineRows::UnifiedLineRows(bool hideHeader, const DiffPens& pens, UnifiedRows& rows)
    : hideHeader(hideHeader),
      rows(rows),
      addedNumber(std::string(LineRowsRightAligned) + pens.added + "\033-"),
      removedNumber(std::string(LineRowsRightAligned) + pens.removed + "\033-"),
      addedPrefix(UnifiedRows::part(addedNumber.c_str())),
      removedPrefix(UnifiedRows::part(removedNumber.c_str())),
      rightAligned(UnifiedRows::part(LineRowsRightAligned)),
      hunkColumn(UnifiedRows::part("--")),
      markerColumn(UnifiedRows::part("\\")),
      none(UnifiedRows::part("")),
      addedPen(UnifiedRows::part(lastingPen(pens.added + "\033-"))),
      removedPen(UnifiedRows::part(lastingPen(pens.removed + "\033-"))),
      hunkHeaderPen(UnifiedRows::part("\033""2\033b\033u\033-")),
      headerPen(UnifiedRows::part("\033""8\033-")),
      markerPen(UnifiedRows::part("\033""2\033b\033-"))
{
}

void UnifiedLineRows::add(std::string_view line)
{
    const Column empty{&none};
    switch (tracker.next(line)) {
    // The 2 covers the separating empty row and the header row: a hunk of 10 lines asks for room
    // for 12.
    case DiffLineTracker::Kind::HunkHeader:
        // Room for the hunk's rows at once, rather than grown to them by
        // steps (each a copy of every row made before); counts beyond any
        // real hunk's are left to those steps.
        rows.expect(std::min(tracker.hunkLines(), MostExpectedRows) + 2);
        if (rows.any()) {
            rows.addEmpty();
        }
        rows.addKept(hunkHeaderPen, line, Column{&hunkColumn}, Column{&hunkColumn});
        break;
    case DiffLineTracker::Kind::Header:
        if (hideHeader) {
            break;
        }
        if (line.starts_with("diff --git") && rows.any()) {
            rows.addEmpty();
        }
        rows.addKept(headerPen, line, empty, empty);
        break;
    case DiffLineTracker::Kind::Added:
        rows.addKept(addedPen, line, empty, Column{&addedPrefix, tracker.newNumberTaken(), true});
        break;
    case DiffLineTracker::Kind::Removed:
        rows.addKept(removedPen, line, Column{&removedPrefix, tracker.oldNumberTaken(), true}, empty);
        break;
    case DiffLineTracker::Kind::Marker:
        rows.addKept(markerPen, line, empty, Column{&markerColumn});
        // The marker row stays in the list; only the count that any() tests drops back.
        rows.uncountLast();
        break;
    case DiffLineTracker::Kind::Context:
        rows.addKept(none, line, Column{&rightAligned, tracker.oldNumberTaken(), true},
                     Column{&rightAligned, tracker.newNumberTaken(), true});
        break;
    }
}

}  // namespace DiffTextRenderer
