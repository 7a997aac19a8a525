#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PopaslWindow.hpp"

namespace Components {

class AddLocalRepositoryWindow : public PopaslWindow {
public:
    AddLocalRepositoryWindow() : PopaslWindow("Add local repository...", WindowIds::AddLocalRepository) {}
};

}  // namespace Components
