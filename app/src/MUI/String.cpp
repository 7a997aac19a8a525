/*
 * Replaces or clears the contents of an editable line by handing MUI the address of a text.
 */
#include "MUI/String.hpp"

namespace MUI {

namespace {
const char* const EmptyText = "";
}

String& String::setContents(const std::string& contents)
{
    // The string only has to live during this call, since the class copies the text.
    setWord(MUIA_String_Contents, reinterpret_cast<IPTR>(contents.c_str()));
    return *this;
}

String& String::Clear()
{
    set(MUIA_String_Contents, EmptyText);
    return *this;
}

}  // namespace MUI
