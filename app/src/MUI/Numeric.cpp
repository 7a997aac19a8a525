/*
 * Sends attribute writes and method calls to a numeric object. Setters go through Root's set(),
 * one attribute at a time, while the methods use DoMethod with each argument widened by toWord().
 * Calls that change the object return it for chaining; the const queries convert MUI's answer to a
 * C++ value.
 */
#include "MUI/Numeric.hpp"

#include <clib/alib_protos.h>

namespace MUI {

Numeric& Numeric::setCheckAllSizes(bool value)
{
    set(MUIA_Numeric_CheckAllSizes, value);
    return *this;
}

Numeric& Numeric::setReverse(bool value)
{
    set(MUIA_Numeric_Reverse, value);
    return *this;
}

Numeric& Numeric::setRevLeftRight(bool value)
{
    set(MUIA_Numeric_RevLeftRight, value);
    return *this;
}

Numeric& Numeric::setRevUpDown(bool value)
{
    set(MUIA_Numeric_RevUpDown, value);
    return *this;
}

Numeric& Numeric::setDefault(LONG value)
{
    set(MUIA_Numeric_Default, value);
    return *this;
}

Numeric& Numeric::setMax(LONG value)
{
    set(MUIA_Numeric_Max, value);
    return *this;
}

Numeric& Numeric::setMin(LONG value)
{
    set(MUIA_Numeric_Min, value);
    return *this;
}

Numeric& Numeric::setValue(LONG value)
{
    set(MUIA_Numeric_Value, value);
    return *this;
}

Numeric& Numeric::setFormat(const std::string& format)
{
    set(MUIA_Numeric_Format, format);
    return *this;
}

Numeric& Numeric::Decrease(LONG amount)
{
    // DoMethod is variadic, so the argument must already have the full width of an IPTR; toWord()
    // sign-extends it, which keeps -1 negative in a 64-bit word.
    DoMethod(muiObject, MUIM_Numeric_Decrease, toWord(amount));
    return *this;
}

Numeric& Numeric::Increase(LONG amount)
{
    DoMethod(muiObject, MUIM_Numeric_Increase, toWord(amount));
    return *this;
}

LONG Numeric::ScaleToValue(LONG scaleMin, LONG scaleMax, LONG scale) const
{
    // The result is in the low 32 bits. The step through ULONG drops the rest before the sign is
    // applied, so 0xFFFFFFFF becomes -1.
    return static_cast<LONG>(static_cast<ULONG>(
        DoMethod(muiObject, MUIM_Numeric_ScaleToValue, toWord(scaleMin), toWord(scaleMax), toWord(scale))));
}

Numeric& Numeric::SetDefault()
{
    DoMethod(muiObject, MUIM_Numeric_SetDefault);
    return *this;
}

std::string Numeric::Stringify(LONG value) const
{
    const char* text = reinterpret_cast<const char*>(DoMethod(muiObject, MUIM_Numeric_Stringify, toWord(value)));
    // Copying here frees the caller from the lifetime of MUI's buffer; a null answer becomes an
    // empty string.
    return text != nullptr ? std::string(text) : std::string();
}

// Takes no value argument: the object's current value is what gets mapped into scaleMin ...
// scaleMax.
LONG Numeric::ValueToScale(LONG scaleMin, LONG scaleMax) const
{
    return static_cast<LONG>(
        static_cast<ULONG>(DoMethod(muiObject, MUIM_Numeric_ValueToScale, toWord(scaleMin), toWord(scaleMax))));
}

}  // namespace MUI
