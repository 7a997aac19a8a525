/*
 * Sets the text and layout attributes of a floating text object and sends it one method that takes
 * a text.
 */
#include "MUI/Floattext.hpp"

#include <clib/alib_protos.h>

namespace MUI {

Floattext& Floattext::setJustify(bool value)
{
    set(MUIA_Floattext_Justify, value);
    return *this;
}

Floattext& Floattext::setSkipChars(const std::string& chars)
{
    set(MUIA_Floattext_SkipChars, chars);
    return *this;
}

Floattext& Floattext::setTabSize(LONG size)
{
    set(MUIA_Floattext_TabSize, size);
    return *this;
}

Floattext& Floattext::setText(const std::string& text)
{
    // The pointer is needed only during this call, because the class makes its own copy.
    setWord(MUIA_Floattext_Text, reinterpret_cast<IPTR>(text.c_str()));
    return *this;
}

IPTR Floattext::TextMethod(const std::string& text) const
{
    return DoMethod(muiObject, MUIM_Floattext_Method21, text.c_str());
}

}  // namespace MUI
