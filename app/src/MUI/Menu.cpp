/*
 * Changes the enabled state and title of an existing menu, with chainable setters.
 */
#include "MUI/Menu.hpp"

namespace MUI {

Menu& Menu::setEnabled(bool value)
{
    set(MUIA_Menu_Enabled, value);
    return *this;
}

Menu& Menu::setTitle(const std::string& title)
{
    set(MUIA_Menu_Title, title);
    return *this;
}

}  // namespace MUI
