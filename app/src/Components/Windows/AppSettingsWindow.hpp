#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PopaslWindow.hpp"

namespace Components {

class AppSettingsWindow : public PopaslWindow {
public:
    AppSettingsWindow() : PopaslWindow("Quillmere Settings...", WindowIds::AppSettings) {}

    // Opens the window.
    void open() { Open(); }
};

}  // namespace Components
