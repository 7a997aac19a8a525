#pragma once

#include <string>
#include <vector>

#include "Components/Buttons/BasicButton.hpp"
#include "MUI/List.hpp"

namespace Components {

// "Apply...": applies the stash of the stash list's active row after asking;
// the stash stays listed.
class StashApplyButton : public BasicButton {
public:
    // The list and the listed commits (by row) belong to the stash list,
    // which outlives the button.
    StashApplyButton(const MUI::List& list, const std::vector<std::string>& commits);

    ULONG OnClick() override;

private:
    const MUI::List& list;
    const std::vector<std::string>& commits;
};

}  // namespace Components
