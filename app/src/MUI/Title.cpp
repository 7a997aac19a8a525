/*
 * Writes five attributes of a title object, three as bool and two as LONG; each setter returns the
 * object itself, so that calls can be chained.
 */
#include "MUI/Title.hpp"

namespace MUI {

Title& Title::setAttr402(bool value)
{
    set(MUIA_Title_Attr402, value);
    return *this;
}

Title& Title::setAttr145(bool value)
{
    set(MUIA_Title_Attr145, value);
    return *this;
}

Title& Title::setAttr1F1(bool value)
{
    set(MUIA_Title_Attr1F1, value);
    return *this;
}

Title& Title::setAttr3CF(LONG value)
{
    set(MUIA_Title_Attr3CF, value);
    return *this;
}

Title& Title::setAttr3A3(LONG value)
{
    set(MUIA_Title_Attr3A3, value);
    return *this;
}

}  // namespace MUI
