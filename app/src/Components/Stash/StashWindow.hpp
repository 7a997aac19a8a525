#pragma once

#include <string>
#include <vector>

#include "Components/Stash/StashWindowBase.hpp"
#include "MUI/List.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Stash...": stashes only the paths it was opened with, untracked ones
// included, in the repository that was current when it opened.
class StashWindow : public StashWindowBase {
public:
    StashWindow();

    const MUI::Window& root() const override { return window; }

    // Shows the window for these paths; with none, says so and stays closed.
    void open(const std::vector<std::string>& paths);

    ULONG OnLeftButtonClick() override;

    const MUI::List& getFileList() const { return fileList; }

private:
    std::vector<std::string> files;
    MUI::List fileList;
    MUI::Window window;
};

}  // namespace Components
