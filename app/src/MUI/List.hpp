#pragma once

#include <string>
#include <vector>

#include "MUI/Area.hpp"

namespace MUI {

// List.mui: entries shown in rows; the active entry and the marks are the
// user's choice.
class List : public Area {
public:
    static constexpr const char* className = MUIC_List;

    using Area::Area;

    LONG getActive() const { return get<LONG>(MUIA_List_Active); }
    LONG getEntries() const { return get<LONG>(MUIA_List_Entries); }
    LONG getTopPixel() const { return get<LONG>(MUIA_List_TopPixel); }
    LONG getTotalPixel() const { return get<LONG>(MUIA_List_TotalPixel); }
    LONG getVisible() const { return get<LONG>(MUIA_List_Visible); }
    LONG getVisiblePixel() const { return get<LONG>(MUIA_List_VisiblePixel); }
    bool getQuiet() const { return get<bool>(MUIA_List_Quiet); }
    // No entry is active.
    bool isActiveOff() const { return getActive() == MUIV_List_Active_Off; }

    List& setActive(LONG active);
    List& setSortColumn(LONG column);
    List& setTopPixel(LONG pixel);
    // The list keeps the pointer: the text must outlive its use.
    List& setFormat(const char* format);
    List& setFormat(const std::string& format) { return setFormat(format.c_str()); }
    List& setFormat(std::string&&) = delete;
    List& setQuiet(bool quiet);

    List& ActiveOff() { return setActive(MUIV_List_Active_Off); }
    List& ActiveTop() { return setActive(MUIV_List_Active_Top); }
    List& ActiveBottom() { return setActive(MUIV_List_Active_Bottom); }
    List& ActiveUp() { return setActive(MUIV_List_Active_Up); }
    List& ActiveDown() { return setActive(MUIV_List_Active_Down); }
    List& ActivePageUp() { return setActive(MUIV_List_Active_PageUp); }
    List& ActivePageDown() { return setActive(MUIV_List_Active_PageDown); }

    List& Jump(LONG position);
    // The entry, or null past the end.
    APTR GetEntry(LONG position) const;
    List& Remove(LONG position);
    // The next selected position after the given one; -1 at the end.
    LONG NextSelected(LONG position) const;
    LONG NextSelected() const { return NextSelected(MUIV_List_NextSelected_Start); }

    // Each returns the new entry's position, -1 when nothing was inserted.
    LONG InsertSingle(APTR entry) const { return insertSingle(entry, MUIV_List_Insert_Top); }
    LONG InsertSingle(const std::string& text) const { return InsertSingle(textEntry(text)); }
    LONG InsertSingleBottom(APTR entry) const { return insertSingle(entry, MUIV_List_Insert_Bottom); }
    LONG InsertSingleBottom(const std::string& text) const { return InsertSingleBottom(textEntry(text)); }
    LONG InsertSingleSorted(APTR entry) const { return insertSingle(entry, MUIV_List_Insert_Sorted); }
    LONG InsertSingleSorted(const std::string& text) const { return InsertSingleSorted(textEntry(text)); }
    // A null-ended array, at the bottom or sorted.
    List& Insert(APTR* entries);
    List& Insert(const char* const* texts);
    List& InsertSorted(const char* const* texts);
    List& Clear();
    List& Redraw(LONG position);
    List& RedrawActive() { return Redraw(MUIV_List_Redraw_Active); }
    List& RedrawAll() { return Redraw(MUIV_List_Redraw_All); }
    List& RedrawEntry(APTR entry);

    // Each text on its own, in vector order.
    List& InsertTop(const std::vector<std::string>& texts);
    List& InsertBottom(const std::vector<std::string>& texts);
    List& InsertSorted(const std::vector<std::string>& texts);
    // The entry as text; "" for a null entry.
    std::string getEntryString(LONG position) const;
    // NextSelected from the start until the end: the marked positions, or
    // the active one when nothing is marked.
    std::vector<LONG> getSelectedPositions() const;

private:
    LONG insertSingle(APTR entry, LONG position) const;
    static APTR textEntry(const std::string& text) { return const_cast<char*>(text.c_str()); }
};

}  // namespace MUI
