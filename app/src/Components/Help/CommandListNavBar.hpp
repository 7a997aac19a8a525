#pragma once

#include <string>
#include <vector>

#include "Components/Help/CommandHelpView.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionStringDispatcher.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Git/SubCommand.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"
#include "MUI/String.hpp"

namespace Components {

// The git help window's left side: git's commands under its section
// headings, filled once after start-up, with a search field that keeps the
// headings and the commands whose names hold the typed text (with case).
// Choosing a command shows its help file in the help view.
class CommandListNavBar : public Root<MUI::Group>,
                          public MCC::OnActiveEntryDispatcher,
                          public MCC::ActionStringDispatcher,
                          public EventHandler {
public:
    // The help view is not owned and outlives the list.
    explicit CommandListNavBar(CommandHelpView* view);

    const MUI::Group& root() const override { return group; }

    ULONG OnActiveEntry() override;
    ULONG OnClick() override { return 0; }
    ULONG OnString() override;
    // Any subscribed id: fill, quiet.
    void onEvent(int eventId) override;

    // Asks git for its commands and lists them all.
    void fill(bool quiet);
    // Lists the stored commands that match the text, trimmed in place.
    void filter(std::string& text);

    const std::vector<Git::SubCommand>& getCommands() const { return commands; }
    const MUI::String& getSearch() const { return search; }
    const MUI::List& getList() const { return list; }

private:
    void insert(const Git::SubCommand& command);

    std::vector<Git::SubCommand> commands;
    CommandHelpView* view;
    MCC::ActionRoot<MUI::String> search;
    MCC::ActionRoot<MUI::List> list;
    MUI::Group group;
};

}  // namespace Components
