#pragma once

#include <utility/hooks.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/WindowRoot.hpp"
#include "Core/Repository.hpp"
#include "MUI/Area.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// Puts an existing git working tree on the repository list. A check under
// the path field says whether the drawer is a repository; only then can it
// be added. The window keeps its contents between openings.
class AddLocalRepositoryWindow : public WindowRoot, public LeftButtonInterface {
public:
    AddLocalRepositoryWindow();

    const MUI::Window& root() const override { return window; }
    // The add action.
    ULONG OnLeftButtonClick() override;
    // True when the entry was added (and announced).
    bool addRepository(const Repository& repository);
    // True while the drawer requester is open (the quit guard asks).
    bool isPopaslActive() const { return pathPopup_.getActive(); }

    // The path check, called on every change of the path field with the new
    // contents, the info line and the add button.
    static void CheckPath(Hook* hook, Object* object, void** parameters);

    const MUI::String& pathField() const { return pathString; }
    const MUI::Popasl& pathPopup() const { return pathPopup_; }
    const MUI::Text& infoText() const { return info; }
    const LeftButton& addButton() const { return add; }
    const MUI::Area& cancelButton() const { return cancel; }

private:
    MUI::String pathString;
    MUI::Popasl pathPopup_;
    MUI::Text info;
    LeftButton add;
    MUI::Area cancel;
    MUI::Window window;
};

}  // namespace Components
