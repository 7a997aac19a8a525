#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"
#include "Components/Windows/SelectGitIgnoreTemplateWindow.hpp"

namespace Components {

// Owns its .gitignore template picker, whose window it hands on with its
// own.
class RepositorySettingsWindow : public PlainWindow {
public:
    RepositorySettingsWindow() : PlainWindow("Repository Settings...", WindowIds::RepositorySettings)
    {
        additionalWindows.push_back(gitIgnorePicker.object());
    }

    // Opens the window.
    void open() { Open(); }

private:
    SelectGitIgnoreTemplateWindow gitIgnorePicker;
};

}  // namespace Components
