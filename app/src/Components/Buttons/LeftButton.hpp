#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/Buttons/SimpleButton.hpp"

namespace Components {

// A button of a dialog's bottom row whose click calls OnLeftButtonClick of
// its listener, which must outlive it (it is always the owner).
class LeftButton : public SimpleButton {
public:
    LeftButton(const std::string& label, LeftButtonInterface& listener);

    ULONG OnClick() override;

private:
    LeftButtonInterface& listener;
};

}  // namespace Components
