/*
 * Adds the editor's own tags to those of the area builder, each method returning the concrete
 * builder T for chaining. Texts are filed by the caller's address, so they must last until the
 * object is created.
 */
#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/TextEditor.hpp"

namespace MUI {

template <typename T, typename U>
class TextEditorBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // The class copies the text at creation.
    T& tagContents(const std::string& contents) { return this->addCallerText(MUIA_TextEditor_Contents, contents); }
    T& tagContents(const char* contents) { return this->addCallerText(MUIA_TextEditor_Contents, contents); }
    // Rejects temporary strings at compile time: the tag would keep the address of a text that
    // dies with the calling statement.
    T& tagContents(std::string&&) = delete;
    T& tagFlag0A(bool value) { return this->addBool(MUIA_TextEditor_Flag0A, value); }
    T& tagFlag19(bool value) { return this->addBool(MUIA_TextEditor_Flag19, value); }
    T& tagNumber39(ULONG value) { return this->addULONG(MUIA_TextEditor_Number39, value); }
    T& tagNumber32(LONG value) { return this->addLONG(MUIA_TextEditor_Number32, value); }
    // A reference to another object, not a child: no uniqueness test.
    T& tagObject1A(Object* object) { return this->addObject(MUIA_TextEditor_Object1A, object); }
    // Takes the raw object out of the wrapper and files it by the overload above.
    T& tagObject1A(const Root& object) { return tagObject1A(object.object()); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class TextEditorBuilder : public TextEditorBuilderTemplate<TextEditorBuilder, TextEditor> {
public:
    TextEditorBuilder() : TextEditorBuilderTemplate(TextEditor::className) {}
};

}  // namespace MUI
