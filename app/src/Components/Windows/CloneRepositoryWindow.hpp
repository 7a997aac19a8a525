#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PopaslWindow.hpp"

namespace Components {

class CloneRepositoryWindow : public PopaslWindow {
public:
    CloneRepositoryWindow() : PopaslWindow("Clone repository...", WindowIds::CloneRepository) {}
};

}  // namespace Components
