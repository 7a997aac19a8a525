#pragma once

#include <string>
#include <vector>

#include "Components/Buttons/BasicButton.hpp"
#include "MUI/List.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"

namespace Components::Stash {

// The stash list's "...": "Drop..." (the active row's stash, after asking),
// "Pop latest" and "Drop All Stashes..." (handed on as the Stash menu's
// return ids).
class ActionButton : public BasicButton {
public:
    enum MenuItem : ULONG { Drop = 1, PopLatest = 2, DropAll = 3 };

    // The list and the listed commits (by row) belong to the stash list,
    // which outlives the button.
    ActionButton(const MUI::List& list, const std::vector<std::string>& commits);

    ULONG OnClick() override;

    const MUI::Menustrip& getMenu() const { return menu; }

private:
    ULONG dropId = Drop;
    ULONG popLatestId = PopLatest;
    ULONG dropAllId = DropAll;
    const MUI::List& list;
    const std::vector<std::string>& commits;
    MUI::Menuitem dropItem;
    MUI::Menustrip menu;
    MUI::ObjectScope menuScope;
};

}  // namespace Components::Stash
