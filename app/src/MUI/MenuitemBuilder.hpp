/*
 * Gathers the creation attributes of a menu item and makes the Menuitem from them. The tag methods
 * return the builder, so calls chain until object() ends them. tagTitle and tagSeparator fill the
 * same attribute, so an item takes one or the other.
 */
#pragma once

#include <string>

#include "MUI/FamilyBuilder.hpp"
#include "MUI/Menuitem.hpp"

namespace MUI {

// The children, if any, are sub-items.
class MenuitemBuilder : public FamilyBuilderTemplate<MenuitemBuilder, Menuitem> {
public:
    MenuitemBuilder() : FamilyBuilderTemplate(Menuitem::className) {}

    // Kept alive by the StringStorageCollector.
    MenuitemBuilder& tagTitle(const std::string& title) { return addCollectorText(MUIA_Menuitem_Title, title); }
    // A separator bar: the title -1.
    MenuitemBuilder& tagSeparator() { return addLONG(MUIA_Menuitem_Title, -1); }
    MenuitemBuilder& tagEnabled(bool value) { return addBool(MUIA_Menuitem_Enabled, value); }
    MenuitemBuilder& tagCheckit(bool value) { return addBool(MUIA_Menuitem_Checkit, value); }
    MenuitemBuilder& tagChecked(bool value) { return addBool(MUIA_Menuitem_Checked, value); }
    // With Checkit, Toggle lets the user clear the mark by choosing the item again.
    MenuitemBuilder& tagToggle(bool value) { return addBool(MUIA_Menuitem_Toggle, value); }
    MenuitemBuilder& tagCopyStrings(bool value) { return addBool(MUIA_Menuitem_CopyStrings, value); }
};

}  // namespace MUI
