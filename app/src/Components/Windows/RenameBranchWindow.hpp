#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class RenameBranchWindow : public PlainWindow {
public:
    RenameBranchWindow() : PlainWindow("Rename Branch...", WindowIds::EnterStringValue) {}

    // Opens the window.
    void open() { Open(); }
};

}  // namespace Components
