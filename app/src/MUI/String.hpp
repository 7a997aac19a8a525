#pragma once

#include <string>

#include "MUI/Area.hpp"

namespace MUI {

// String.mui: an editable line.
class String : public Area {
public:
    static constexpr const char* className = MUIC_String;

    using Area::Area;

    std::string getContents() const { return get<std::string>(MUIA_String_Contents); }
    // The class copies the text.
    String& setContents(const std::string& contents);
    // Writes a constant empty text.
    String& Clear();
};

}  // namespace MUI
