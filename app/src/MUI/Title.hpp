#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// Title.mui: the tab texts of a page group, as its child.
class Title : public Group {
public:
    static constexpr const char* className = MUIC_Title;

    using Group::Group;

    // The attributes 0x80420402, 0x80424145 (bool), 0x804273a3 and 0x804211f1.
    bool getAttr402() const { return get<bool>(MUIA_Title_Attr402); }
    bool getAttr145() const { return get<bool>(MUIA_Title_Attr145); }
    LONG getAttr3A3() const { return get<LONG>(MUIA_Title_Attr3A3); }
    LONG getAttr1F1() const { return get<LONG>(MUIA_Title_Attr1F1); }

    Title& setAttr402(bool value);
    Title& setAttr145(bool value);
    Title& setAttr1F1(bool value);
    Title& setAttr3CF(LONG value);
    Title& setAttr3A3(LONG value);
};

}  // namespace MUI
