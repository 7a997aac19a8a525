#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/RightButtonInterface.hpp"
#include "Components/Buttons/SimpleButton.hpp"

namespace Components {

// A button of a dialog's bottom row whose click calls OnRightButtonClick of
// its listener, which must outlive it (it is always the owner).
class RightButton : public SimpleButton {
public:
    RightButton(const std::string& label, RightButtonInterface& listener);

    ULONG OnClick() override;

private:
    RightButtonInterface& listener;
};

}  // namespace Components
