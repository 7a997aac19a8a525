#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class GitHelpWindow : public PlainWindow {
public:
    GitHelpWindow() : PlainWindow("Git Help", WindowIds::GitHelp) {}
};

}  // namespace Components
