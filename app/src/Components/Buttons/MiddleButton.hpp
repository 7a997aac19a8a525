#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/MiddleButtonInterface.hpp"
#include "Components/Buttons/SimpleButton.hpp"

namespace Components {

// A button of a dialog's bottom row whose click calls OnMiddleButtonClick of
// its listener, which must outlive it (it is always the owner).
class MiddleButton : public SimpleButton {
public:
    MiddleButton(const std::string& label, MiddleButtonInterface& listener);

    ULONG OnClick() override;

private:
    MiddleButtonInterface& listener;
};

}  // namespace Components
