#pragma once

#include <string>

#include "MUI/FamilyBuilder.hpp"
#include "MUI/Menu.hpp"

namespace MUI {

// The children are the menu's items.
class MenuBuilder : public FamilyBuilderTemplate<MenuBuilder, Menu> {
public:
    MenuBuilder() : FamilyBuilderTemplate(Menu::className) {}

    // Caller texts: kept by pointer, they must outlive the menu.
    MenuBuilder& tagTitle(const std::string& title) { return addCallerText(MUIA_Menu_Title, title); }
    MenuBuilder& tagTitle(const char* title) { return addCallerText(MUIA_Menu_Title, title); }
    MenuBuilder& tagTitle(std::string&&) = delete;
    MenuBuilder& tagEnabled(bool value) { return addBool(MUIA_Menu_Enabled, value); }
};

}  // namespace MUI
