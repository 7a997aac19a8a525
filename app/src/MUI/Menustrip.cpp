/*
 * Switches a whole menu strip on or off and runs it as a pop-up menu.
 */
#include "MUI/Menustrip.hpp"

namespace MUI {

Menustrip& Menustrip::setEnabled(bool value)
{
    set(MUIA_Menustrip_Enabled, value);
    return *this;
}

ULONG Menustrip::Popup(Object* parent, ULONG flags, LONG x, LONG y) const
{
    // An item whose UserData is 0 cannot be told from no choice, so pop-up items need ids other
    // than 0.
    return static_cast<ULONG>(DoMethod(muiObject, MUIM_Menustrip_Popup, parent, flags, x, y));
}

}  // namespace MUI
