#pragma once

#include <string>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/RepositoryListDispatcher.hpp"
#include "Components/Repositories/SwitchRepositoryButton.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/RepositoryEventHandler.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The repository list of the left side bar: one row per repository of
// RepositoryManagerCore, the current one marked. The user adds (through the
// windows of the "Add" pop-up), removes after a confirmation, switches (a
// double click or the switch button) and reorders by dragging; the order is
// handed back when the list's window closes.
class RepositoryNavBar final : public Root<MUI::Group>,
                         public EventHandler,
                         public RepositoryEventHandler,
                         public MCC::RepositoryListDispatcher {
public:
    enum MenuItem : ULONG {
        AddLocal = 1,
        Clone = 2,
        CreateNew = 3,
        Scan = 4,
    };

    RepositoryNavBar();

    const MUI::Group& root() const override { return group; }

    ULONG OnActiveEntry() override;
    ULONG OnDoubleClickEntry() override;
    ULONG OnAddPressed() override;
    ULONG OnRemovePressed() override;
    ULONG OnCleanup() override;
    void onEvent(int eventId) override;
    void onRepositoryEvent(int eventId, const RepositoryEventArgument& argument) override;

    // Makes the active row's repository the current one (in memory only).
    void switchToActive();
    // Rebuilds every row from RepositoryManagerCore.
    void fill(bool quiet);

    const MUI::Area& addButtonObject() const { return addButton; }
    const MUI::Area& removeButtonObject() const { return removeButton; }
    const MUI::List& repositoryList() const { return list; }
    const MUI::Text& pathTextObject() const { return pathText; }
    const SwitchRepositoryButton& switchRepositoryButton() const { return switchButton; }

private:
    void insertRow(const Repository& repository);
    void openWindow(ULONG item);

    MUI::Area addButton;
    MUI::Area removeButton;
    MCC::ActionRoot<MUI::List> list;
    MUI::Text pathText;
    SwitchRepositoryButton switchButton;
    MUI::Group group;
    MUI::Menustrip menustrip;
    MUI::ObjectScope menustripScope;
};

}  // namespace Components
