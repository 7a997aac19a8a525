/*
 * Writes the font matching, scaling, spec and state attributes of an image object; each setter
 * returns the wrapper for chaining.
 */
#include "MUI/Image.hpp"

namespace MUI {

Image& Image::setFontMatch(bool value)
{
    set(MUIA_Image_FontMatch, value);
    return *this;
}

Image& Image::setFontMatchHeight(bool value)
{
    set(MUIA_Image_FontMatchHeight, value);
    return *this;
}

Image& Image::setFontMatchWidth(bool value)
{
    set(MUIA_Image_FontMatchWidth, value);
    return *this;
}

Image& Image::setFreeHoriz(bool value)
{
    set(MUIA_Image_FreeHoriz, value);
    return *this;
}

Image& Image::setFreeVert(bool value)
{
    set(MUIA_Image_FreeVert, value);
    return *this;
}

Image& Image::setFontMatchString(const std::string& text)
{
    set(MUIA_Image_FontMatchString, text);
    return *this;
}

// Hands over a pointer into the caller's string, so changing that string later can leave the
// object with a stale pointer.
Image& Image::setSpec(const std::string& spec)
{
    set(MUIA_Image_Spec, spec);
    return *this;
}

// Writes the same attribute as the text overload, so the later call of the two replaces the
// earlier spec.
Image& Image::setSpec(LONG builtin)
{
    set(MUIA_Image_Spec, builtin);
    return *this;
}

Image& Image::setState(LONG state)
{
    set(MUIA_Image_State, state);
    return *this;
}

}  // namespace MUI
