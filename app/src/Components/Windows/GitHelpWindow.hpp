#pragma once

#include "Components/Help/CommandHelpView.hpp"
#include "Components/Help/CommandListNavBar.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Git Help": git's commands on the left, the chosen command's help text on
// the right. Built closed; its close gadget closes it, keeping the list,
// the search and the shown help for the next opening.
class GitHelpWindow : public WindowRoot {
public:
    GitHelpWindow();

    const MUI::Window& root() const override { return window; }

    const CommandHelpView& getHelpView() const { return helpView; }
    CommandListNavBar& getCommandList() { return commandList; }
    const CommandListNavBar& getCommandList() const { return commandList; }

private:
    CommandHelpView helpView;
    CommandListNavBar commandList;
    MUI::Window window;
};

}  // namespace Components
