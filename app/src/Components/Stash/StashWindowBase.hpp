#pragma once

#include <string>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "AOS/Identifier.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/String.hpp"

namespace Components {

// What the two stash windows share: the optional stash name (a check box
// that enables the name field) and the "_Stash" / "_Cancel" row. "_Stash"
// runs OnLeftButtonClick of the concrete window.
class StashWindowBase : public WindowRoot, public LeftButtonInterface {
public:
    const MUI::Area& getNameCheckBox() const { return nameCheckBox; }
    const MUI::String& getNameString() const { return nameString; }
    const LeftButton& getStashButton() const { return stashButton; }
    const MUI::Area& getCancelButton() const { return cancelButton; }

protected:
    StashWindowBase();
    ~StashWindowBase() = default;

    // The name field's text, trimmed, while the check box is ticked;
    // otherwise empty (no message).
    std::string message() const;
    // The window of a stash window around its root group, closed by its
    // close gadget and by "_Cancel".
    MUI::Window makeWindow(const std::string& title, const AOS::Identifier& id, Object* rootGroup) const;

    MUI::Area nameCheckBox;
    MUI::String nameString;
    MUI::Group nameRow;
    LeftButton stashButton;
    MUI::Area cancelButton;
    MUI::Group buttonRow;
};

}  // namespace Components
