#pragma once

#include "Components/Changes/CommitButton.hpp"
#include "Components/Changes/CommitMessage.hpp"
#include "Components/Changes/FileListNavBar.hpp"
#include "Components/Changes/LastCommitMonit.hpp"
#include "Components/Root.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The working-tree side of the left side bar: the changed-files list with
// its buttons, the commit box and the last commit.
class ChangesNavBar final : public Root<MUI::Group> {
public:
    ChangesNavBar();

    const MUI::Group& root() const override { return group; }

    FileListNavBar& fileListNavBar() { return fileList; }
    CommitMessage& commitMessage() { return message; }
    CommitButton& commitButton() { return commit; }
    LastCommitMonit& lastCommitMonit() { return lastCommit; }

private:
    FileListNavBar fileList;
    CommitMessage message;
    CommitButton commit;
    LastCommitMonit lastCommit;
    MUI::Group group;
};

}  // namespace Components
