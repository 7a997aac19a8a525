#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class SwitchBranchWindow : public PlainWindow {
public:
    SwitchBranchWindow() : PlainWindow("Switch Branch to...", WindowIds::SwitchBranch) {}
};

}  // namespace Components
