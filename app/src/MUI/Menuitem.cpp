/*
 * Reads and changes a menu item, makes ready items through MenuitemBuilder, and lets an item be a
 * notification target. The title is the delicate part, since its attribute holds either a text
 * pointer or the number -1.
 */
#include "MUI/Menuitem.hpp"

#include "MUI/MenuitemBuilder.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/StringStorageCollector.hpp"

namespace MUI {

std::string Menuitem::getTitle() const
{
    // The word is tested as a number first, because -1 marks a separator and reading it as a
    // string would follow an invalid address.
    if (get<LONG>(MUIA_Menuitem_Title) == -1) {
        return {};
    }
    return get<std::string>(MUIA_Menuitem_Title);
}

Menuitem& Menuitem::setChecked(bool value)
{
    set(MUIA_Menuitem_Checked, value);
    return *this;
}

Menuitem& Menuitem::setCheckit(bool value)
{
    set(MUIA_Menuitem_Checkit, value);
    return *this;
}

Menuitem& Menuitem::setCommandString(bool value)
{
    set(MUIA_Menuitem_CommandString, value);
    return *this;
}

Menuitem& Menuitem::setEnabled(bool value)
{
    set(MUIA_Menuitem_Enabled, value);
    return *this;
}

Menuitem& Menuitem::setTitle(const std::string& title)
{
    // The item is given the collector's copy, so the caller's string may change or end afterwards.
    const char* copy = StringStorageCollector::instance().store(muiObject, MUIA_Menuitem_Title, title);
    setWord(MUIA_Menuitem_Title, reinterpret_cast<IPTR>(copy));
    return *this;
}

Menuitem Menuitem::Separator()
{
    return MenuitemBuilder().tagSeparator().object();
}

Menuitem Menuitem::Item(const std::string& title, ULONG userData)
{
    return MenuitemBuilder().tagTitle(title).tagUserData(userData).object();
}

MenuitemNotifyDestination Notifier::to(const Menuitem& target) const
{
    return {*this, target.object()};
}

}  // namespace MUI
