#pragma once

#include <exec/types.h>

#include "Components/Windows/EnterStringValueWindow.hpp"

namespace Components {

// "Create Branch...": creates a branch of the typed name from the checked-out
// branch and checks it out. The field keeps its text from one use to the
// next.
class CreateBranchWindow : public EnterStringValueWindow {
public:
    CreateBranchWindow();

    ULONG OnLeftButtonClick() override;
};

}  // namespace Components
