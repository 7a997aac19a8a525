#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class CreateBranchWindow : public PlainWindow {
public:
    CreateBranchWindow() : PlainWindow("Create Branch...", WindowIds::EnterStringValue) {}
};

}  // namespace Components
