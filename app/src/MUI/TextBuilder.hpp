/*
 * Adds the text object's own tags to those of the area builder. Each method files one tag and
 * returns the concrete builder T, so calls can be chained.
 */
#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Text.hpp"

namespace MUI {

template <typename T, typename U>
class TextBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // Caller texts: they must outlive the builder's object() call.
    T& tagContents(const std::string& contents) { return this->addCallerText(MUIA_Text_Contents, contents); }
    T& tagContents(const char* contents) { return this->addCallerText(MUIA_Text_Contents, contents); }
    // Without this a temporary string would bind to the const reference above and be gone before
    // object() reads it. A literal takes the pointer overload.
    T& tagContents(std::string&&) = delete;
    T& tagPreParse(const std::string& preParse) { return this->addCallerText(MUIA_Text_PreParse, preParse); }
    T& tagPreParse(const char* preParse) { return this->addCallerText(MUIA_Text_PreParse, preParse); }
    T& tagPreParse(std::string&&) = delete;
    T& tagSetMin(bool value) { return this->addBool(MUIA_Text_SetMin, value); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class TextBuilder : public TextBuilderTemplate<TextBuilder, Text> {
public:
    TextBuilder() : TextBuilderTemplate(Text::className) {}
};

}  // namespace MUI
