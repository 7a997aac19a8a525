/*
 * Implements the calls common to MUI objects: plain attribute setters, and wrappers that send one
 * method each with DoMethod. The chainable calls return Notify&, so calls of a derived class must
 * come first in a chain.
 */
#include "MUI/Notify.hpp"

namespace MUI {

Notify& Notify::setHelpLine(LONG value)
{
    set(MUIA_HelpLine, value);
    return *this;
}

Notify& Notify::setHelpNode(const std::string& node)
{
    set(MUIA_HelpNode, node);
    return *this;
}

Notify& Notify::setNoNotify(bool value)
{
    set(MUIA_NoNotify, value);
    return *this;
}

Notify& Notify::setNoNotifyMethod(ULONG value)
{
    set(MUIA_NoNotifyMethod, value);
    return *this;
}

Notify& Notify::setObjectID(const AOS::Identifier& id)
{
    set(MUIA_ObjectID, id.id);
    return *this;
}

// This is the word that FindUData, GetUData and the SetUData calls look for.
Notify& Notify::setUserData(ULONG value)
{
    set(MUIA_UserData, value);
    return *this;
}

// Searches this object and those below it; null when none carries the word.
Object* Notify::FindUData(ULONG userData) const
{
    return reinterpret_cast<Object*>(DoMethod(muiObject, MUIM_FindUData, userData));
}

IPTR Notify::GetUData(ULONG userData, ULONG attribute, IPTR* storage) const
{
    return DoMethod(muiObject, MUIM_GetUData, userData, attribute, storage);
}

Notify& Notify::KillNotify(ULONG attribute)
{
    DoMethod(muiObject, MUIM_KillNotify, attribute);
    return *this;
}

// Drops rules on the attribute only where they lead to this destination, while KillNotify does not
// look at the target.
Notify& Notify::KillNotifyObj(ULONG attribute, Object* destination)
{
    DoMethod(muiObject, MUIM_KillNotifyObj, attribute, destination);
    return *this;
}

Notify& Notify::KillNotifyObj(ULONG attribute, const Root& destination)
{
    return KillNotifyObj(attribute, destination.object());
}

Notify& Notify::Set(ULONG attribute, IPTR value)
{
    DoMethod(muiObject, MUIM_Set, attribute, value);
    return *this;
}

// Sets the value without setting off the rules on the attribute, which prevents loops between
// objects that follow each other.
Notify& Notify::NoNotifySet(ULONG attribute, IPTR value)
{
    DoMethod(muiObject, MUIM_NoNotifySet, attribute, value);
    return *this;
}

Notify& Notify::SetUData(ULONG userData, ULONG attribute, IPTR value)
{
    DoMethod(muiObject, MUIM_SetUData, userData, attribute, value);
    return *this;
}

// Stops at the first object with the word, where SetUData goes on to the others.
Notify& Notify::SetUDataOnce(ULONG userData, ULONG attribute, IPTR value)
{
    DoMethod(muiObject, MUIM_SetUDataOnce, userData, attribute, value);
    return *this;
}

Notify& Notify::MultiSet(ULONG attribute, IPTR value, Object* o1, Object* o2, Object* o3, Object* o4)
{
    // The list ends at the first null: with o1 and o3 given but o2 null, only o1 is set.
    DoMethod(muiObject, MUIM_MultiSet, attribute, value, o1, o2, o3, o4, nullptr);
    return *this;
}

Notify& Notify::SetAsString(ULONG attribute, const std::string& format, IPTR value)
{
    // The printf-style format turns the value into text, so the attribute must be one that takes a
    // string.
    DoMethod(muiObject, MUIM_SetAsString, attribute, format.c_str(), value);
    return *this;
}

IPTR Notify::ObjectMethod(Object* object) const
{
    return DoMethod(muiObject, 0x8042038fUL, object);
}

}  // namespace MUI
