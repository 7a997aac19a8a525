#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class AboutWindow : public PlainWindow {
public:
    AboutWindow() : PlainWindow("About...", WindowIds::About) {}
};

}  // namespace Components
