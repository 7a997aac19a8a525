#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class WhatIsNewWindow : public PlainWindow {
public:
    WhatIsNewWindow() : PlainWindow("What is New...", WindowIds::WhatIsNew) {}
};

}  // namespace Components
