#pragma once

#include <exec/types.h>

#include "Components/Windows/EnterStringValueWindow.hpp"

namespace Components {

// "Rename Branch...": renames the current branch; every opening through
// open() shows the current branch's name as git reports it, and the rename
// goes to the repository it was read from.
class RenameBranchWindow final : public EnterStringValueWindow {
public:
    RenameBranchWindow();

    // Fills the field with the current branch's name and opens the window.
    // Without a current repository it says so and leaves the window closed.
    void open();

    ULONG OnLeftButtonClick() override;
};

}  // namespace Components
