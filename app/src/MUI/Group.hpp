#pragma once

#include "MUI/Area.hpp"

namespace MUI {

// Group.mui: children in rows, columns or pages.
class Group : public Area {
public:
    static constexpr const char* className = MUIC_Group;

    using Area::Area;

    LONG getActivePage() const { return get<LONG>(MUIA_Group_ActivePage); }
    Group& setActivePage(ULONG page);
    Group& setActivePage(LONG page);
    Group& setColumns(LONG columns);

    Group& ShowFirstPage() { return setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_First)); }
    Group& ShowLastPage() { return setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_Last)); }
    Group& AdvancePage() { return setActivePage(static_cast<LONG>(MUIV_Group_ActivePage_Next)); }

    // A null child does nothing.
    Group& AddHead(Object* child);
    Group& AddHead(const Root& child) { return AddHead(child.object()); }
    Group& AddTail(Object* child);
    Group& AddTail(const Root& child) { return AddTail(child.object()); }
    // Unlinks the child without disposing it.
    Group& Remove(Object* child);
    Group& InitChange();
    Group& ExitChange();
    // The method 0x8042e541.
    IPTR Relayout() const;
};

}  // namespace MUI
