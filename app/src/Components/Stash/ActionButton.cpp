/*
 * Opens the stash list's popup menu on a click and acts on the id that comes back. Dropping one
 * stash starts here, through runConfirmed, while the other two choices are only published on the
 * event bus for their subscribers to carry out.
 */
#include "Components/Stash/ActionButton.hpp"

#include "Components/Buttons/PopupBelow.hpp"
#include "Components/Stash/ListedStash.hpp"
#include "Core/EventBus.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"

namespace Components::Stash {

namespace {

MUI::Menustrip buildMenu(const MUI::Menuitem& dropItem, ULONG popLatestId, ULONG dropAllId)
{
    return MUI::MenustripBuilder()
        .tagChild(MUI::MenuBuilder()
                      .tagTitle(Text::Labels[59])
                      .tagChild(dropItem)
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(MUI::Menuitem::Item(Text::Labels[44], popLatestId))
                      .tagChild(MUI::Menuitem::Item(Text::Labels[45], dropAllId))
                      .object())
        .object();
}

}  // namespace

// The drop item is built before the menu and kept as a member, because OnClick switches it later
// inside the finished menu.
ActionButton::ActionButton(const MUI::List& list, const std::vector<std::string>& commits)
    : BasicButton(Text::Labels[59], Text::Tooltips[9], 0),
      list(list),
      commits(commits),
      dropItem(MUI::Menuitem::Item(Text::Labels[66], dropId)),
      menu(buildMenu(dropItem, popLatestId, dropAllId)),
      menuScope(menu.object())
{
}

ULONG ActionButton::OnClick()
{
    // The stash is looked up once, before the menu opens, so the item's enabled state and the drop
    // itself concern the same stash.
    const auto stash = activeStash(list, commits);
    dropItem.setEnabled(stash.has_value());
    const ULONG chosen = popupBelow(menu, root());
    if (chosen == dropId) {
        if (stash && !stash->id.empty()) {
            runConfirmed(*this, *stash, StashAction::Drop);
        }
    } else if (chosen == popLatestId) {
        EventBus::instance().publish(ReturnId::PopLatestStash);
    } else if (chosen == dropAllId) {
        EventBus::instance().publish(ReturnId::DropAllStashes);
    }
    return 0;
}

}  // namespace Components::Stash
