#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class DeleteBranchWindow : public PlainWindow {
public:
    DeleteBranchWindow() : PlainWindow("Delete Branch...", WindowIds::DeleteBranch) {}
};

}  // namespace Components
