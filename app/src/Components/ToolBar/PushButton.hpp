#pragma once

#include "Components/ToolBar/UpstreamButton.hpp"

namespace Components {

// Pushes the current branch; its counter shows the commits it is ahead.
class PushButton : public UpstreamButton {
public:
    PushButton();
};

}  // namespace Components
