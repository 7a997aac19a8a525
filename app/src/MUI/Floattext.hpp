#pragma once

#include <string>

#include "MUI/List.hpp"

namespace MUI {

// Floattext.mui: a read-only list of the lines of one text.
class Floattext : public List {
public:
    static constexpr const char* className = MUIC_Floattext;

    using List::List;

    bool getJustify() const { return get<bool>(MUIA_Floattext_Justify); }
    APTR getText() const { return get<APTR>(MUIA_Floattext_Text); }

    Floattext& setJustify(bool value);
    // Kept by pointer: the text must outlive its use.
    Floattext& setSkipChars(const std::string& chars);
    Floattext& setSkipChars(std::string&&) = delete;
    Floattext& setTabSize(LONG size);
    // The class copies the text.
    Floattext& setText(const std::string& text);
    // The method 0x8042a221 with a text.
    IPTR TextMethod(const std::string& text) const;
};

}  // namespace MUI
