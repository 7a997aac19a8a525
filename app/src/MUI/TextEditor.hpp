#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// The external multi-line editor gadget "TextEditor.mcc".
class TextEditor : public Area {
public:
    static constexpr const char* className = MUIC_TextEditor;

    using Area::Area;

    // The class copies the text.
    TextEditor& setContents(const std::string& contents);
    // Writes a null contents: the editor becomes empty.
    TextEditor& Clear();
    // The whole text as the editor exports it; "" when it exports nothing.
    std::string ExportText() const;
    // The method 0xad000024 (no arguments) and 0xad000026 (one word).
    IPTR Method24() const;
    IPTR Method26(IPTR word) const;
};

}  // namespace MUI
