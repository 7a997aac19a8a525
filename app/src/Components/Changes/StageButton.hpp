#pragma once

#include "Components/Buttons/BasicButton.hpp"
#include "Components/Changes/ChangedFiles.hpp"

namespace Components {

// Stages the selected rows of the working-tree group.
class StageButton : public BasicButton {
public:
    // The files are not owned.
    explicit StageButton(const ChangedFiles* files);

    ULONG OnClick() override;

private:
    const ChangedFiles* files;
};

}  // namespace Components
