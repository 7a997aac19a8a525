#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// Text.mui: a line of text with the toolkit's escapes.
class Text : public Area {
public:
    static constexpr const char* className = MUIC_Text;

    using Area::Area;

    std::string getContents() const { return get<std::string>(MUIA_Text_Contents); }
    // The class copies the text.
    Text& setContents(const std::string& contents);
    // Writes a null contents.
    Text& Clear();
};

}  // namespace MUI
