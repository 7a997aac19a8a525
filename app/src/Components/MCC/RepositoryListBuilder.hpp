#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/RepositoryListDispatcher.hpp"
#include "Components/MCC/RepositoryListRow.hpp"
#include "MUI/Area.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "RepositoryList" over "List.mui", showing the
// repository list (rows: RepositoryListRow) beside its add and remove
// buttons. A release of a button calls OnAddPressed or OnRemovePressed; a
// change of the active entry calls OnActiveEntry and enables the remove
// button; a double click calls OnDoubleClickEntry; the list's cleanup calls
// OnCleanup first.
class RepositoryListBuilder : public MUI::ListBuilderTemplate<RepositoryListBuilder, ActionRoot<MUI::List>> {
public:
    RepositoryListBuilder();

    // Throws std::invalid_argument when a button has no object.
    ActionRoot<MUI::List> object(RepositoryListDispatcher* dispatcher, const MUI::Area& addButton,
                                 const MUI::Area& removeButton);
};

}  // namespace Components::MCC
