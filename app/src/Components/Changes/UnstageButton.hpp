#pragma once

#include "Components/Buttons/BasicButton.hpp"
#include "Components/Changes/ChangedFiles.hpp"

namespace Components {

// Unstages the selected rows of the staged group.
class UnstageButton : public BasicButton {
public:
    // The files are not owned.
    explicit UnstageButton(const ChangedFiles* files);

    ULONG OnClick() override;

private:
    const ChangedFiles* files;
};

}  // namespace Components
