#pragma once

#include <exec/types.h>

#include "Components/Windows/EnterStringValueWindow.hpp"

namespace Components {

// "Create Branch...": creates a branch of the typed name from the checked-out
// branch of the repository it opened for and checks it out. The field keeps
// its text from one use to the next.
class CreateBranchWindow final : public EnterStringValueWindow {
public:
    CreateBranchWindow();

    // Opens bound to the current repository.
    void open();

    ULONG OnLeftButtonClick() override;
};

}  // namespace Components
