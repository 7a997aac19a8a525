#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class GitConfigWindow : public PlainWindow {
public:
    GitConfigWindow() : PlainWindow("Git Config Global...", WindowIds::GitConfig) {}

    // Opens the window.
    void open() { Open(); }
};

}  // namespace Components
