/*
 * Changes the page, columns and children of an existing group. On a group that is already shown,
 * bracket child changes with InitChange and ExitChange.
 */
#include "MUI/Group.hpp"

namespace MUI {

Group& Group::setActivePage(ULONG page)
{
    set(MUIA_Group_ActivePage, page);
    return *this;
}

Group& Group::setActivePage(LONG page)
{
    set(MUIA_Group_ActivePage, page);
    return *this;
}

Group& Group::setColumns(LONG columns)
{
    set(MUIA_Group_Columns, columns);
    return *this;
}

Group& Group::AddHead(Object* child)
{
    if (child != nullptr) {
        DoMethod(muiObject, MUIM_Family_AddHead, child);
    }
    return *this;
}

Group& Group::AddTail(Object* child)
{
    if (child != nullptr) {
        DoMethod(muiObject, MUIM_Family_AddTail, child);
    }
    return *this;
}

// The group no longer disposes an unlinked child, so the caller must add it elsewhere or dispose
// it.
Group& Group::Remove(Object* child)
{
    DoMethod(muiObject, MUIM_Family_Remove, child);
    return *this;
}

Group& Group::InitChange()
{
    DoMethod(muiObject, MUIM_Group_InitChange);
    return *this;
}

// Each InitChange needs its ExitChange, which lets the group lay out its children again.
Group& Group::ExitChange()
{
    DoMethod(muiObject, MUIM_Group_ExitChange);
    return *this;
}

IPTR Group::Relayout() const
{
    return DoMethod(muiObject, 0x8042e541UL);
}

}  // namespace MUI
