/*
 * Places the menu at top edge plus height: a button at 40, 20 high, gives 60.
 */
#include "Components/Buttons/PopupBelow.hpp"

namespace Components {

ULONG popupBelow(const MUI::Menustrip& menu, const MUI::Area& button)
{
    return menu.Popup(button.object(), 0, button.getLeftEdge(), button.getTopEdge() + button.getHeight());
}

}  // namespace Components
