#pragma once

#include <string>

#include "Components/Buttons/BasicButton.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The "..." of a stash tab: copies the message of the stash the tab shows
// ("Copy Stash Message"); "Create Patch..." is shown disabled. Disabled
// until the tab shows a stash.
class ActionStashButton : public BasicButton {
public:
    enum MenuItem : ULONG { Copy = 1, Patch = 2 };

    ActionStashButton();

    // Enables the button for the stash the tab now shows; the message is
    // copied as git gave it, not as the tab shows it.
    void setStash(const std::string& id, const std::string& message);

    ULONG OnClick() override;

    const MUI::Menustrip& getMenu() const { return menu; }

private:
    ULONG copyId = Copy;
    ULONG patchId = Patch;
    std::string stashId;
    std::string stashMessage;
    MUI::Menustrip menu;
    MUI::ObjectScope menuScope;
};

}  // namespace Components
