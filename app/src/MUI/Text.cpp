/*
 * Writes the contents attribute of a text object, as a string's address or null.
 */
#include "MUI/Text.hpp"

namespace MUI {

Text& Text::setContents(const std::string& contents)
{
    setWord(MUIA_Text_Contents, reinterpret_cast<IPTR>(contents.c_str()));
    return *this;
}

Text& Text::Clear()
{
    set(MUIA_Text_Contents, nullptr);
    return *this;
}

}  // namespace MUI
