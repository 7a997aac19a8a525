/*
 * Adds the text and tab size to the list tags from which a floating text object is created.
 */
#pragma once

#include "MUI/Floattext.hpp"
#include "MUI/ListBuilder.hpp"

namespace MUI {

template <typename T, typename U>
class FloattextBuilderTemplate : public ListBuilderTemplate<T, U> {
public:
    // The class copies the text.
    T& tagText(const std::string& text) { return this->addCallerText(MUIA_Floattext_Text, text); }
    T& tagText(const char* text) { return this->addCallerText(MUIA_Floattext_Text, text); }
    // The tag holds only a pointer until the object is created; a temporary string could be gone
    // by then, so it is refused at compile time.
    T& tagText(std::string&&) = delete;
    T& tagTabSize(LONG size) { return this->addLONG(MUIA_Floattext_TabSize, size); }

protected:
    using ListBuilderTemplate<T, U>::ListBuilderTemplate;
};

class FloattextBuilder : public FloattextBuilderTemplate<FloattextBuilder, Floattext> {
public:
    FloattextBuilder() : FloattextBuilderTemplate(Floattext::className) {}
};

}  // namespace MUI
