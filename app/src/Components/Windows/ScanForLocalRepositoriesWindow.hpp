#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PopaslWindow.hpp"

namespace Components {

class ScanForLocalRepositoriesWindow : public PopaslWindow {
public:
    ScanForLocalRepositoriesWindow() : PopaslWindow("Scan For Local Repositories...", WindowIds::ScanForLocalRepositories) {}
};

}  // namespace Components
