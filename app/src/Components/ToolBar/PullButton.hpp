#pragma once

#include "Components/ToolBar/UpstreamButton.hpp"

namespace Components {

// Pulls into the current branch; its counter shows the commits it is behind.
class PullButton : public UpstreamButton {
public:
    PullButton();
};

}  // namespace Components
