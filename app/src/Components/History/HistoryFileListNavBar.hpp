#pragma once

#include <string>
#include <vector>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/FileListDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"

namespace Components {

// The files one commit changed, each with its status letter, in git's
// order. Choosing a file publishes LogFileSelected with the file's whole
// path, its status and the commit's hash; the diff views show the change.
class HistoryFileListNavBar : public Root<MUI::Group>, public MCC::FileListDispatcher {
public:
    HistoryFileListNavBar();

    const MUI::Group& root() const override { return group; }

    ULONG OnActiveEntry() override;
    // A double click acts only through the active entry it sets.
    ULONG OnDoubleClickEntry() override { return 0; }

    // Lists the commit's files (git's diff-tree in the current repository),
    // replacing the rows and the remembered commit.
    void fill(const std::string& commit, bool quiet);

    const std::string& getCommit() const { return commit; }
    const MUI::List& getList() const { return list; }

private:
    std::string commit;
    // The whole path of each row, by row, where the row shows it from (the
    // list keeps no copy): left alone while the rows are listed.
    std::vector<std::string> paths;
    MCC::ActionRoot<MUI::List> list;
    MUI::Group group;
};

}  // namespace Components
