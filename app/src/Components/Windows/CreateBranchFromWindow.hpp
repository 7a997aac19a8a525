#pragma once

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <utility/hooks.h>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/Windows/SelectBranchBaseWindow.hpp"
#include "MUI/String.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Create Branch From...": creates a branch named in the window's field from
// the picked branch and checks it out. The button is enabled only by an
// edit of the field that finds a non-blank name and a picked row.
class CreateBranchFromWindow final : public SelectBranchBaseWindow {
public:
    CreateBranchFromWindow();

    const MUI::Window& root() const override { return window; }
    ULONG OnLeftButtonClick() override;

    // The field's text trimmed at both ends.
    std::string getName() const;
    const MUI::String& nameString() const { return name; }

private:
    MUI::String name;
    MCC::ActionRoot<MUI::Window> window;
};

}  // namespace Components

// The hook of the name field's changes; the message holds the new contents,
// the branch list and the action button. Enables the button when the list
// has an active row and the text is not blank, otherwise disables it. Logs
// what it catches on the standard error stream.
void CheckStringValue(Hook* hook, Object* object, void** message);
