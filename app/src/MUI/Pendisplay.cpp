/*
 * Converts between the 8-bit components of RGBColor and the 32-bit ones of a pen display, for
 * reads and writes alike. It also defines the Notifier::to() overload that makes a pen display a
 * notification target.
 */
#include "MUI/Pendisplay.hpp"

#include <clib/alib_protos.h>

#include "MUI/Notifier.hpp"

namespace MUI {

RGBColor Pendisplay::getRGBcolor() const
{
    // MUI answers with a pointer to a record, and the RGBColor built from it is an independent
    // copy.
    const auto* record = get<const ULONG*>(MUIA_Pendisplay_RGBcolor);
    return record != nullptr ? RGBColor(record) : RGBColor();
}

Pendisplay& Pendisplay::setReference(Object* reference)
{
    set(MUIA_Pendisplay_Reference, reference);
    return *this;
}

Pendisplay& Pendisplay::setSpec(APTR spec)
{
    set(MUIA_Pendisplay_Spec, spec);
    return *this;
}

Pendisplay& Pendisplay::setRGBcolor(const RGBColor& color)
{
    // A component of 0x80 is stored as 0x80808080. The array is local and passed by address, which
    // works because the class copies it during the call.
    const ULONG record[3] = {RGBColor::toMuiComponent(color.red), RGBColor::toMuiComponent(color.green),
                             RGBColor::toMuiComponent(color.blue)};
    set(MUIA_Pendisplay_RGBcolor, record);
    return *this;
}

Pendisplay& Pendisplay::SetColormap(LONG entry)
{
    DoMethod(muiObject, MUIM_Pendisplay_SetColormap, toWord(entry));
    return *this;
}

Pendisplay& Pendisplay::SetMUIPen(LONG pen)
{
    DoMethod(muiObject, MUIM_Pendisplay_SetMUIPen, toWord(pen));
    return *this;
}

Pendisplay& Pendisplay::SetRGB(UBYTE red, UBYTE green, UBYTE blue)
{
    // This method takes the components as three separate words instead of the address of a record.
    DoMethod(muiObject, MUIM_Pendisplay_SetRGB, RGBColor::toMuiComponent(red), RGBColor::toMuiComponent(green),
             RGBColor::toMuiComponent(blue));
    return *this;
}

PendisplayNotifyDestination Notifier::to(const Pendisplay& target) const
{
    // Only the object pointer is passed on, so the wrapper may go away while the rule stays.
    return {*this, target.object()};
}

}  // namespace MUI
