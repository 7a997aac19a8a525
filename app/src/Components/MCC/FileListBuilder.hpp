#pragma once

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/FileListDispatcher.hpp"
#include "Components/MCC/FileListRow.hpp"
#include "MUI/List.hpp"
#include "MUI/ListBuilder.hpp"

namespace Components::MCC {

// Lists of the custom class "FileList" over "List.mui", showing changed files with their status (rows:
// FileListRow); a change of the active entry calls OnActiveEntry, a double click OnDoubleClickEntry.
class FileListBuilder : public MUI::ListBuilderTemplate<FileListBuilder, ActionRoot<MUI::List>> {
public:
    FileListBuilder();

    // Creates the list with the dispatcher and its notifications.
    ActionRoot<MUI::List> object(FileListDispatcher* dispatcher);
};

}  // namespace Components::MCC
