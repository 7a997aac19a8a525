#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/String.hpp"

namespace MUI {

template <typename T, typename U>
class StringBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // Kept by pointer: the text must outlive the object.
    T& tagPlaceholder(const std::string& text) { return this->addCallerText(MUIA_String_Placeholder, text); }
    T& tagPlaceholder(const char* text) { return this->addCallerText(MUIA_String_Placeholder, text); }
    T& tagPlaceholder(std::string&&) = delete;
    // The class copies the text at creation.
    T& tagContents(const std::string& text) { return this->addCallerText(MUIA_String_Contents, text); }
    T& tagContents(const char* text) { return this->addCallerText(MUIA_String_Contents, text); }
    T& tagContents(std::string&&) = delete;
    // The flag 0x8042d18b: the contents may hold line feeds.
    T& tagMultiLine(bool value) { return this->addBool(0x8042d18bUL, value); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class StringBuilder : public StringBuilderTemplate<StringBuilder, String> {
public:
    StringBuilder() : StringBuilderTemplate(String::className) {}
};

}  // namespace MUI
