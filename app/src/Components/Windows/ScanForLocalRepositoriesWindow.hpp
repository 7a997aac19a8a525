#pragma once

#include <exec/types.h>

#include "Components/Buttons/ImageButtonA.hpp"
#include "Components/Buttons/ImageButtonAInterface.hpp"
#include "Components/Buttons/ImageButtonB.hpp"
#include "Components/Buttons/ImageButtonBInterface.hpp"
#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/List.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Scan For Local Repositories...": finds the git repositories among the
// drawers directly inside a drawer, lists those not yet known, lets the
// user drop entries, and adds every listed one to the repository list. The
// found list is the only store of the found paths.
class ScanForLocalRepositoriesWindow final : public WindowRoot,
                                       public MCC::OnClickDispatcher,
                                       public ImageButtonAInterface,
                                       public ImageButtonBInterface,
                                       public LeftButtonInterface {
public:
    ScanForLocalRepositoriesWindow();

    const MUI::Window& root() const override { return window; }
    // The scan button.
    ULONG OnClick() override;
    // Removes the active entry.
    ULONG OnImageButtonAClick() override;
    // Empties the list.
    ULONG OnImageButtonBClick() override;
    // Adds every listed path, then empties the list and closes the window.
    ULONG OnLeftButtonClick() override;

    // Empties the found list and disables the delete, clear and add buttons.
    void clearList();
    // True while the drawer requester is open (the quit guard asks).
    bool isPopaslActive() const;

    const MUI::String& pathField() const { return path; }
    const MUI::Popasl& pathPopup() const { return popup; }
    const MUI::Text& scanButton() const { return scan; }
    const MUI::List& foundList() const { return found; }
    const ImageButtonA& deleteButton() const { return remove; }
    const ImageButtonB& clearButton() const { return clear; }
    const LeftButton& addButton() const { return add; }
    const MUI::Area& cancelButton() const { return cancel; }

private:
    void setSideButtonsDisabled(bool disabled);

    MUI::String path;
    MUI::Popasl popup;
    MUI::Text scan;
    MUI::List found;
    ImageButtonA remove;
    ImageButtonB clear;
    LeftButton add;
    MUI::Area cancel;
    MUI::Window window;
};

}  // namespace Components
