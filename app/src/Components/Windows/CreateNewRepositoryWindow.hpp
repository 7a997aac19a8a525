#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PopaslWindow.hpp"
#include "Components/Windows/SelectGitIgnoreTemplateWindow.hpp"
#include "Components/Windows/SelectLicenseTemplateWindow.hpp"

namespace Components {

// Owns its two template pickers, whose windows it hands on after its own:
// the .gitignore picker, then the licence picker.
class CreateNewRepositoryWindow : public PopaslWindow {
public:
    CreateNewRepositoryWindow() : PopaslWindow("Create new repository...", WindowIds::CreateNewRepository)
    {
        additionalWindows.push_back(gitIgnorePicker.object());
        additionalWindows.push_back(licensePicker.object());
    }

private:
    SelectGitIgnoreTemplateWindow gitIgnorePicker;
    SelectLicenseTemplateWindow licensePicker;
};

}  // namespace Components
