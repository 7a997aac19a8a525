#include "MUI/TextEditor.hpp"

#include <clib/alib_protos.h>

namespace MUI {

TextEditor& TextEditor::setContents(const std::string& contents)
{
    setWord(MUIA_TextEditor_Contents, reinterpret_cast<IPTR>(contents.c_str()));
    return *this;
}

TextEditor& TextEditor::Clear()
{
    set(MUIA_TextEditor_Contents, nullptr);
    return *this;
}

// The exported text belongs to the editor (until its next export), so it
// is copied and not freed here.
std::string TextEditor::ExportText() const
{
    const char* text = reinterpret_cast<const char*>(DoMethod(muiObject, MUIM_TextEditor_ExportText));
    return text != nullptr ? std::string(text) : std::string();
}

IPTR TextEditor::Method24() const
{
    return DoMethod(muiObject, MUIM_TextEditor_Method24);
}

IPTR TextEditor::Method26(IPTR word) const
{
    return DoMethod(muiObject, MUIM_TextEditor_Method26, word);
}

}  // namespace MUI
