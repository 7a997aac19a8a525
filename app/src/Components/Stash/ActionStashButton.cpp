/*
 * Keeps the id and message of the stash last handed to setStash and, on a click, offers a menu
 * that can copy this message to the clipboard.
 */
#include "Components/Stash/ActionStashButton.hpp"

#include "AOS/Exec/ClipboardDeviceScope.hpp"
#include "Components/Buttons/PopupBelow.hpp"
#include "Core/Text.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenuitemBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components {

namespace {

MUI::Menustrip buildMenu(ULONG copyId, ULONG patchId)
{
    return MUI::MenustripBuilder()
        .tagChild(MUI::MenuBuilder()
                      .tagTitle(Text::Labels[59])
                      .tagChild(MUI::Menuitem::Item(Text::Labels[46], copyId))
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(MUI::MenuitemBuilder()
                                    .tagTitle(Text::Labels[67])
                                    .tagUserData(patchId)
                                    .tagEnabled(false)
                                    .object())
                      .object())
        .object();
}

}  // namespace

ActionStashButton::ActionStashButton()
    : BasicButton(Text::Labels[59], Text::Tooltips[10], 0),
      menu(buildMenu(copyId, patchId)),
      menuScope(menu.object())
{
    // setStash lifts this; until then there is no message to copy.
    MUI::Area(root()).Disable();
}

// The stash tab disables the button again when it is emptied, but id and message stay here until
// the next call replaces both.
void ActionStashButton::setStash(const std::string& id, const std::string& message)
{
    MUI::Area(root()).Enable();
    stashId = id;
    stashMessage = message;
}

ULONG ActionStashButton::OnClick()
{
    // The id serves only as the sign that a stash was set.
    if (stashId.empty()) {
        return 0;
    }
    // The patch item is disabled, so copyId is the one choice to test for.
    if (popupBelow(menu, root()) == copyId) {
        AOS::Exec::ClipboardDeviceScope::instance().writeText(stashMessage);
    }
    return 0;
}

}  // namespace Components
