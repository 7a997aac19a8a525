// The driver's list and gadget actions.

#include <standin/driver.h>
#include <standin/inspector.h>

#include "mui/classes/Lists.h"

namespace sim {

using namespace detail;

namespace {

// Puts the inspector's reason ahead of the class test, so an unreachable object of the wrong class
// is refused with the inspector's text. The actions below use class-specific data and attributes
// only after this returns done.
Result reach(Object *obj, const char *className, const char *what)
{
    const std::string why = Inspector().unreachableReason(obj);
    if (!why.empty()) {
        return Result::refused(why);
    }
    if (!isA(obj, className)) {
        return Result::refused(std::string("the object is not ") + what);
    }
    return Result::done();
}

// The list test has to come first, because the range test dereferences listData. With three
// entries, 0 to 2 pass while -1 and 3 are refused, and an empty list refuses every index.
Result reachEntry(Object *list, LONG index)
{
    if (Result r = reach(list, MUIC_List, "a list"); !r) {
        return r;
    }
    if (index < 0 || index >= static_cast<LONG>(listData(list)->entries.size())) {
        return Result::refused("no entry " + std::to_string(index));
    }
    return Result::done();
}

// Shared by the cycle and radio gadgets, which differ here only in their two attributes. The count
// is read from the gadget at the time of the call, so the index is checked against its current
// entries.
Result chooseIndex(Object *obj, ULONG entriesAttr, ULONG activeAttr, LONG index)
{
    if (index < 0 || index >= detail::countEntries(readAttr(obj, entriesAttr))) {
        return Result::refused("no entry " + std::to_string(index));
    }
    setAsUser(obj, activeAttr, signWord(index));
    return Result::done();
}

}  // namespace

namespace detail {

// Without append the text replaces the contents in one set. With append the contents grow by one
// char and are set whole after each: adding "ab" to "x" sets "xa", then "xab". An empty text with
// append sets nothing, though the editor still becomes its window's active object.
Result editText(Object *editor, const std::string &text, bool append)
{
    if (Object *win = windowObjectOf(editor)) {
        SetAttrs(win, MUIA_Window_ActiveObject, editor);
    }
    if (!append) {
        setAsUser(editor, MUIA_TextEditor_Contents, reinterpret_cast<IPTR>(text.c_str()));
        return Result::done();
    }
    std::string contents = readText(editor, MUIA_TextEditor_Contents);
    for (char c : text) {
        contents += c;
        setAsUser(editor, MUIA_TextEditor_Contents, reinterpret_cast<IPTR>(contents.c_str()));
    }
    return Result::done();
}

}  // namespace detail

// Settles the marks before the active entry, so whatever reacts to the new active index finds the
// marks already in their final state.
Result Driver::select(Object *list, LONG index)
{
    if (Result r = reachEntry(list, index); !r) {
        return r;
    }
    if (low32(readAttr(list, MUIA_List_MultiSelect)) == MUIV_List_MultiSelect_Always) {
        // A click toggles the entry's mark and keeps the others.
        ListData &d = *listData(list);
        std::vector<LONG> marked;
        for (LONG i = 0; i < static_cast<LONG>(d.marks.size()); ++i) {
            // The comparison works as an exclusive or: entries other than index keep their mark,
            // and index gets the opposite of its own. With 0 and 2 marked, selecting 2 leaves {0},
            // while selecting 1 gives {0, 1, 2}.
            if (d.marks[i] != (i == index)) {
                marked.push_back(i);
            }
        }
        setMarks(list, marked);
    } else {
        // In the other modes a plain selection drops the marks that were set before.
        setMarks(list, {});
    }
    setAsUser(list, MUIA_List_Active, signWord(index));
    return Result::done();
}

// The selection runs first, so the entry is active by the time the double click is signalled. In
// the always-multi-select mode this also toggles the entry's mark once.
Result Driver::doubleClick(Object *list, LONG index)
{
    if (Result r = select(list, index); !r) {
        return r;
    }
    setAsUser(list, MUIA_List_DoubleClick, TRUE);
    return Result::done();
}

// The indexes replace the current marks instead of adding to them. The last one in the caller's
// order, not the highest, becomes active: {4, 1} activates 1. An empty vector clears the marks and
// leaves the active entry alone.
Result Driver::mark(Object *list, const std::vector<LONG> &indexes)
{
    if (Result r = reach(list, MUIC_List, "a list"); !r) {
        return r;
    }
    if (low32(readAttr(list, MUIA_List_MultiSelect)) == MUIV_List_MultiSelect_None) {
        return Result::refused("the list has no multi-selection");
    }
    const LONG n = static_cast<LONG>(listData(list)->entries.size());
    // The whole vector is checked before anything is set, so one bad index leaves the marks as
    // they were.
    for (LONG i : indexes) {
        if (i < 0 || i >= n) {
            return Result::refused("no entry " + std::to_string(i));
        }
    }
    setMarks(list, indexes);
    if (!indexes.empty()) {
        setAsUser(list, MUIA_List_Active, signWord(indexes.back()));
    }
    return Result::done();
}

Result Driver::scrollTo(Object *list, LONG pixel)
{
    if (Result r = reach(list, MUIC_List, "a list"); !r) {
        return r;
    }
    setTopPixel(list, pixel);
    return Result::done();
}

Result Driver::scrollToEnd(Object *list)
{
    if (Result r = reach(list, MUIC_List, "a list"); !r) {
        return r;
    }
    setTopPixel(list, maxTopPixel(list));
    return Result::done();
}

// Here to is the index the entry has after the move, not a gap between entries, so it has the same
// range as from.
Result Driver::drag(Object *list, LONG from, LONG to)
{
    if (Result r = reachEntry(list, from); !r) {
        return r;
    }
    if (readAttr(list, MUIA_List_DragSortable) != 1) {
        return Result::refused("the list is not drag-sortable");
    }
    if (to < 0 || to >= static_cast<LONG>(listData(list)->entries.size())) {
        return Result::refused("no entry " + std::to_string(to));
    }
    // The active index follows its entry before the moved one becomes active.
    const LONG active = low32(readAttr(list, MUIA_List_Active));
    moveEntry(list, from, to);
    if (active >= 0 && active != from) {
        LONG moved = active;
        // Taking out an entry above the active one and putting it back at or below it moves the
        // active one up: from 0, to 2, active 1 becomes 0. The opposite drag moves it down: from
        // 3, to 1, active 1 becomes 2. If the active entry lies outside the span, its index stays.
        if (from < active && to >= active) {
            --moved;
        } else if (from > active && to <= active) {
            ++moved;
        }
        storeQuietly(list, MUIA_List_Active, signWord(moved));
    }
    setAsUser(list, MUIA_List_Active, signWord(to));
    return Result::done();
}

// Asks for a list but not for a reachable one, unlike the actions that stand for a person's input,
// so it also works before the window is open.
Result Driver::setVisibleRows(Object *list, LONG rows)
{
    ListData *d = listData(list);
    if (!d) {
        return Result::refused("the object is not a list");
    }
    if (rows < 1) {
        return Result::refused("a list shows at least one row");
    }
    // The qualifier is needed: inside this member the bare name would find Driver::setVisibleRows
    // and call itself.
    detail::setVisibleRows(list, rows);
    return Result::done();
}

Result Driver::chooseCycle(Object *cycle, LONG index)
{
    if (Result r = reach(cycle, MUIC_Cycle, "a cycle gadget"); !r) {
        return r;
    }
    // Next and Prev are negative constants that chooseIndex would refuse as out of range, so they
    // are passed to the gadget as they are, once it is known to have an entry to step to.
    if (index == MUIV_Cycle_Active_Next || index == MUIV_Cycle_Active_Prev) {
        if (detail::countEntries(readAttr(cycle, MUIA_Cycle_Entries)) == 0) {
            return Result::refused("the cycle gadget has no entries");
        }
        setAsUser(cycle, MUIA_Cycle_Active, signWord(index));
        return Result::done();
    }
    return chooseIndex(cycle, MUIA_Cycle_Entries, MUIA_Cycle_Active, index);
}

Result Driver::chooseRadio(Object *radio, LONG index)
{
    if (Result r = reach(radio, MUIC_Radio, "a radio gadget"); !r) {
        return r;
    }
    return chooseIndex(radio, MUIA_Radio_Entries, MUIA_Radio_Active, index);
}

// No range is checked here; the value goes to the gadget as given.
Result Driver::setValue(Object *numeric, LONG value)
{
    if (Result r = reach(numeric, MUIC_Numeric, "a numeric gadget"); !r) {
        return r;
    }
    setAsUser(numeric, MUIA_Numeric_Value, signWord(value));
    return Result::done();
}

Result Driver::moveScrollbar(Object *scrollbar, LONG first)
{
    if (Result r = reach(scrollbar, MUIC_Scrollbar, "a scroll bar"); !r) {
        return r;
    }
    setAsUser(scrollbar, MUIA_Prop_First, signWord(first));
    return Result::done();
}

Result Driver::choosePen(Object *poppen, ULONG rgb)
{
    if (Result r = reach(poppen, MUIC_Poppen, "a pen editor"); !r) {
        return r;
    }
    // Repeats an 8-bit component through 32 bits, so 0x80 becomes 0x80808080 and 0xff becomes
    // 0xffffffff. The mask drops the higher components left by the shifts below.
    auto widen = [](ULONG byte) { return (byte & 0xffu) * 0x01010101u; };
    const struct MUI_RGBcolor color = {widen(rgb >> 16), widen(rgb >> 8), widen(rgb)};
    // The attribute carries a pointer to a local, which is valid only until this method returns.
    setAsUser(poppen, MUIA_Pendisplay_RGBcolor, reinterpret_cast<IPTR>(&color));
    return Result::done();
}

// Takes either the page group or its title object and works out the other one. Reachability is
// checked on the title, since that is what gets clicked, but the page is switched on the group.
Result Driver::clickTab(Object *pageGroup, LONG index)
{
    Object *group = isA(pageGroup, MUIC_Title) ? parentOf(pageGroup) : pageGroup;
    Object *title = nullptr;
    if (group && isA(group, MUIC_Group)) {
        for (Object *child : childrenOf(group)) {
            if (isA(child, MUIC_Title)) {
                title = child;
                break;
            }
        }
    }
    if (!title) {
        return Result::refused("the object is no page group with tabs");
    }
    if (Result r = reach(title, MUIC_Title, "a tab title"); !r) {
        return r;
    }
    // Tabs are the title's children. Tab n stands for page n because isPageHidden leaves the title
    // out when it counts a group's pages.
    if (index < 0 || index >= static_cast<LONG>(childrenOf(title).size())) {
        return Result::refused("no tab " + std::to_string(index));
    }
    SetAttrs(group, MUIA_Group_ActivePage, signWord(index));
    return Result::done();
}

}  // namespace sim
