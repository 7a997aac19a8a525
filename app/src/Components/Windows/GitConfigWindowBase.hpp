#pragma once

#include <string>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/Buttons/MiddleButton.hpp"
#include "Components/Buttons/MiddleButtonInterface.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/String.hpp"

namespace Components {

// What the two git configuration windows share: the user's name and e-mail
// fields in their frame, "_Save" (the left button's click), "_Edit git
// config file" (the middle button's click, placed by each window in its own
// layout) and "_Cancel", which each window wires to close itself. The button
// row holds "_Save" and "_Cancel".
class GitConfigWindowBase : public WindowRoot, public LeftButtonInterface, public MiddleButtonInterface {
public:
    const MUI::String& nameString() const { return nameField; }
    const MUI::String& emailString() const { return emailField; }
    const LeftButton& saveButton() const { return save; }
    const MiddleButton& editButton() const { return edit; }
    const MUI::Area& cancelButton() const { return cancel; }

protected:
    GitConfigWindowBase();
    ~GitConfigWindowBase() = default;

    MUI::String nameField;
    MUI::String emailField;
    MUI::Group userGroup;
    LeftButton save;
    MiddleButton edit;
    MUI::Area cancel;
    MUI::Group buttonRow;
};

}  // namespace Components
