#pragma once

// A person's marks on a list with multi-selection, as the desktop has them:
// Control with a click toggles a row's mark, Shift with a click marks the
// range from the anchor (the row last picked alone or toggled) to the row,
// a drag from a row marks the rows passed over, and Shift with the cursor
// keys extends the range from the keyboard; a plain click or cursor key
// leaves one row. On a list without multi-selection every one of them is
// the plain act. The changes are a person's: refused (nothing happens) on
// a list the driver cannot reach.

#include <exec/types.h>
#include <intuition/classusr.h>

namespace sim::desktop {

// A press on a row; `clicks` 2 is the second press of a double click.
void pressListRow(Object *list, LONG row, int clicks, bool shift, bool control);

// Whether a drag from a row marks rows (multi-selection, not sortable).
bool dragMarksRows(Object *list);

// The rows from `from` to `to` marked by a drag; the active row stays.
void dragListMarks(Object *list, LONG from, LONG to);

// A cursor key's move (an MUIV_List_Active_* value), with Shift extending
// the marks from the anchor.
void moveListActive(Object *list, LONG move, bool shift);

}  // namespace sim::desktop
