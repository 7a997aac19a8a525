#pragma once

#include <string>

#include "MUI/Family.hpp"

namespace MUI {

// Menu.mui: one menu of a strip; its children are the items.
class Menu : public Family {
public:
    static constexpr const char* className = MUIC_Menu;

    using Family::Family;

    bool getEnabled() const { return get<bool>(MUIA_Menu_Enabled); }
    std::string getTitle() const { return get<std::string>(MUIA_Menu_Title); }
    Menu& setEnabled(bool value);
    // Kept by pointer: the text must outlive the menu.
    Menu& setTitle(const std::string& title);
    Menu& setTitle(std::string&&) = delete;
};

}  // namespace MUI
