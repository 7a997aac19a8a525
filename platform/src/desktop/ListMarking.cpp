#include "desktop/ListMarking.h"

#include <algorithm>
#include <vector>

#include <libraries/mui.h>
#include <standin/driver.h>
#include <standin/inspector.h>

#include "mui/Toolkit.h"
#include "mui/classes/Lists.h"

namespace sim::desktop {

using namespace detail;

namespace {

LONG modeOf(Object *list)
{
    return low32(readAttr(list, MUIA_List_MultiSelect));
}

LONG activeOf(Object *list)
{
    return low32(readAttr(list, MUIA_List_Active));
}

std::vector<LONG> markedRows(const ListData &d)
{
    std::vector<LONG> rows;
    for (LONG i = 0; i < static_cast<LONG>(d.marks.size()); ++i) {
        if (d.marks[i]) {
            rows.push_back(i);
        }
    }
    return rows;
}

std::vector<LONG> range(LONG from, LONG to)
{
    std::vector<LONG> rows;
    for (LONG i = std::min(from, to); i <= std::max(from, to); ++i) {
        rows.push_back(i);
    }
    return rows;
}

// Where a range starts: the anchor, while the active row is the one the
// last marking left (the program or a script may have made another row
// active since); else the active row, else the row.
LONG anchorOf(Object *list, LONG fallback)
{
    const ListData &d = *listData(list);
    const LONG n = static_cast<LONG>(d.entries.size());
    const LONG active = activeOf(list);
    if (d.markAnchor >= 0 && d.markAnchor < n && d.anchorActive == active) {
        return d.markAnchor;
    }
    return active >= 0 && active < n ? active : fallback;
}

void keepAnchor(Object *list, LONG anchor)
{
    if (ListData *d = listData(list)) {
        d->markAnchor = anchor;
        d->anchorActive = activeOf(list);
    }
}

// The marks first, so that whoever the active row's notification reaches
// reads the new ones.
void markThenActivate(Object *list, const std::vector<LONG> &marks, LONG active)
{
    setMarks(list, marks);
    if (activeOf(list) != active) {
        setAsUser(list, MUIA_List_Active, signWord(active));
    }
}

bool usable(Object *list, LONG row)
{
    const ListData *d = listData(list);
    return d && row >= 0 && row < static_cast<LONG>(d->entries.size()) && Inspector().reachable(list);
}

}  // namespace

void pressListRow(Object *list, LONG row, int clicks, bool shift, bool control)
{
    Driver driver;
    if (clicks >= 2 || modeOf(list) == MUIV_List_MultiSelect_None || (!shift && !control) || !usable(list, row)) {
        // A person's click may reach a list the driver refuses; then
        // nothing happens.
        if (clicks >= 2 ? driver.doubleClick(list, row) : driver.select(list, row)) {
            keepAnchor(list, row);
        }
        return;
    }
    ListData &d = *listData(list);
    if (shift) {
        const LONG from = anchorOf(list, row);
        std::vector<LONG> marks = range(from, row);
        if (control) {
            // Control keeps the marks there were.
            for (LONG i : markedRows(d)) {
                marks.push_back(i);
            }
        }
        markThenActivate(list, marks, row);
        keepAnchor(list, from);
        return;
    }
    // Control: the row's mark flips. Where nothing was marked, the active
    // row was what a person had chosen: it is marked with the other.
    std::vector<LONG> marks = markedRows(d);
    const LONG active = activeOf(list);
    if (marks.empty() && active >= 0 && active != row) {
        marks.push_back(active);
    }
    const auto at = std::find(marks.begin(), marks.end(), row);
    const bool unmark = at != marks.end() || (marks.empty() && active == row);
    if (at != marks.end()) {
        marks.erase(at);
    } else if (!unmark) {
        marks.push_back(row);
    }
    // The last mark gone leaves nothing chosen.
    markThenActivate(list, marks, marks.empty() ? MUIV_List_Active_Off : row);
    keepAnchor(list, row);
}

bool dragMarksRows(Object *list)
{
    return listData(list) && modeOf(list) != MUIV_List_MultiSelect_None &&
           readAttr(list, MUIA_List_DragSortable) != 1;
}

void dragListMarks(Object *list, LONG from, LONG to)
{
    if (!dragMarksRows(list) || !usable(list, from) || !usable(list, to)) {
        return;
    }
    const std::vector<LONG> marks = range(from, to);
    if (markedRows(*listData(list)) != marks) {
        setMarks(list, marks);
    }
    DoMethod(list, MUIM_List_Jump, to);
}

void moveListActive(Object *list, LONG move, bool shift)
{
    ListData *d = listData(list);
    if (!d || !Inspector().reachable(list)) {
        return;
    }
    const LONG mode = modeOf(list);
    const LONG to = resolveListActive(list, move);
    if (shift && mode != MUIV_List_MultiSelect_None && to >= 0) {
        const LONG from = anchorOf(list, to);
        markThenActivate(list, range(from, to), to);
        keepAnchor(list, from);
        return;
    }
    // A plain move leaves one row chosen, the one moved to (a list that
    // always marks by a click keeps its marks).
    if (mode == MUIV_List_MultiSelect_Default && !markedRows(*d).empty()) {
        setMarks(list, {});
    }
    setAsUser(list, MUIA_List_Active, signWord(move));
    keepAnchor(list, activeOf(list));
}

}  // namespace sim::desktop
