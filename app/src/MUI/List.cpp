/*
 * Drives a list object: attributes for its state, methods for its entries. The single inserts meet
 * in insertSingle, and the vector forms call them once per text. Reading goes through GetEntry and
 * NextSelected, on which getEntryString and getSelectedPositions build.
 */
#include "MUI/List.hpp"

#include <clib/alib_protos.h>

#include "MUI/Notifier.hpp"

namespace MUI {

List& List::setActive(LONG active)
{
    set(MUIA_List_Active, active);
    return *this;
}

List& List::setSortColumn(LONG column)
{
    set(MUIA_List_SortColumn, column);
    return *this;
}

List& List::setTopPixel(LONG pixel)
{
    set(MUIA_List_TopPixel, pixel);
    return *this;
}

List& List::setFormat(const char* format)
{
    set(MUIA_List_Format, format);
    return *this;
}

List& List::setQuiet(bool quiet)
{
    set(MUIA_List_Quiet, quiet);
    return *this;
}

List& List::Jump(LONG position)
{
    DoMethod(muiObject, MUIM_List_Jump, toWord(position));
    return *this;
}

APTR List::GetEntry(LONG position) const
{
    // The method stores its result through the pointer; starting from null gives a defined answer
    // when nothing is stored.
    APTR entry = nullptr;
    DoMethod(muiObject, MUIM_List_GetEntry, toWord(position), &entry);
    return entry;
}

List& List::Remove(LONG position)
{
    DoMethod(muiObject, MUIM_List_Remove, toWord(position));
    return *this;
}

LONG List::NextSelected(LONG position) const
{
    // Without an object nothing would update next, and the caller would get its own position back
    // instead of the end.
    if (muiObject == nullptr) {
        return MUIV_List_NextSelected_End;
    }
    // Both input and output: the method reads the position to go on from and overwrites it with
    // the next selected one.
    LONG next = position;
    DoMethod(muiObject, MUIM_List_NextSelected, &next);
    return next;
}

// The entry is passed as a bare pointer. Unless the list's construct hook copies it, the data must
// outlive the entry.
LONG List::insertSingle(APTR entry, LONG position) const
{
    if (muiObject == nullptr) {
        return -1;
    }
    // Cut to 32 bits first, then read as signed: a result word of 0xFFFFFFFF becomes -1.
    return static_cast<LONG>(static_cast<ULONG>(DoMethod(muiObject, MUIM_List_InsertSingle, entry, toWord(position))));
}

List& List::Insert(APTR* entries)
{
    // A count of -1 makes the method read up to the null that ends the array.
    DoMethod(muiObject, MUIM_List_Insert, entries, toWord(-1), toWord(MUIV_List_Insert_Bottom));
    return *this;
}

List& List::Insert(const char* const* texts)
{
    DoMethod(muiObject, MUIM_List_Insert, texts, toWord(-1), toWord(MUIV_List_Insert_Bottom));
    return *this;
}

List& List::InsertSorted(const char* const* texts)
{
    DoMethod(muiObject, MUIM_List_Insert, texts, toWord(-1), toWord(MUIV_List_Insert_Sorted));
    return *this;
}

List& List::Clear()
{
    DoMethod(muiObject, MUIM_List_Clear);
    return *this;
}

List& List::Redraw(LONG position)
{
    DoMethod(muiObject, MUIM_List_Redraw, toWord(position));
    return *this;
}

List& List::RedrawEntry(APTR entry)
{
    DoMethod(muiObject, MUIM_List_Redraw, toWord(MUIV_List_Redraw_Entry), entry);
    return *this;
}

// Each text goes above the one before, so "a", "b" ends with "b" on top.
List& List::InsertTop(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        InsertSingle(text);
    }
    return *this;
}

// Unlike InsertTop this keeps the vector's order on screen: "a", "b" stays "a" above "b".
List& List::InsertBottom(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        InsertSingleBottom(text);
    }
    return *this;
}

List& List::InsertSorted(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        InsertSingleSorted(text);
    }
    return *this;
}

// Only for lists whose entries are C strings; an entry of another kind would be read as text.
std::string List::getEntryString(LONG position) const
{
    const char* text = static_cast<const char*>(GetEntry(position));
    return text != nullptr ? std::string(text) : std::string();
}

std::vector<LONG> List::getSelectedPositions() const
{
    std::vector<LONG> positions;
    // Each result is the start of the next search: with 2 and 5 marked, the calls give 2, 5 and
    // the end, so the vector is {2, 5}.
    for (LONG pos = NextSelected(); pos != MUIV_List_NextSelected_End; pos = NextSelected(pos)) {
        positions.push_back(pos);
    }
    return positions;
}

ListNotifyDestination Notifier::to(const List& target) const
{
    return {*this, target.object()};
}

}  // namespace MUI
