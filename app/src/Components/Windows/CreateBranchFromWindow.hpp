#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class CreateBranchFromWindow : public PlainWindow {
public:
    CreateBranchFromWindow() : PlainWindow("Create Branch From...", WindowIds::CreateBranch) {}
};

}  // namespace Components
