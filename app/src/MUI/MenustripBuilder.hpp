/*
 * Gathers the creation attributes of a menu strip, whose menus come in as children, and makes the
 * Menustrip from them.
 */
#pragma once

#include "MUI/FamilyBuilder.hpp"
#include "MUI/Menustrip.hpp"

namespace MUI {

// The children are the menus.
class MenustripBuilder : public FamilyBuilderTemplate<MenustripBuilder, Menustrip> {
public:
    MenustripBuilder() : FamilyBuilderTemplate(Menustrip::className) {}

    MenustripBuilder& tagEnabled(bool value) { return addBool(MUIA_Menustrip_Enabled, value); }
};

}  // namespace MUI
