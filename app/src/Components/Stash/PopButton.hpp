#pragma once

#include <string>
#include <vector>

#include "Components/Buttons/BasicButton.hpp"
#include "MUI/List.hpp"

namespace Components::Stash {

// "Pop...": applies the stash of the stash list's active row after asking,
// and removes it from the list.
class PopButton : public BasicButton {
public:
    // The list and the listed commits (by row) belong to the stash list,
    // which outlives the button.
    PopButton(const MUI::List& list, const std::vector<std::string>& commits);

    ULONG OnClick() override;

private:
    const MUI::List& list;
    const std::vector<std::string>& commits;
};

}  // namespace Components::Stash
