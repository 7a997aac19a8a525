#pragma once

#include "Components/Buttons/BasicButton.hpp"

namespace Components {

// Asks every view to reload.
class RefreshButton : public BasicButton {
public:
    RefreshButton();

    ULONG OnClick() override;
};

}  // namespace Components
