#pragma once

#include "Components/Buttons/BasicButton.hpp"

namespace Components {

class RepositoryNavBar;

// Makes the repository list's active row the current repository.
class SwitchRepositoryButton : public BasicButton {
public:
    // The owner is not owned.
    explicit SwitchRepositoryButton(RepositoryNavBar* listener);

    ULONG OnClick() override;

private:
    RepositoryNavBar* listener;
};

}  // namespace Components
