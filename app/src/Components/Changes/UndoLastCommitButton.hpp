#pragma once

#include "Components/Buttons/SimpleButton.hpp"

namespace Components {

// Asks for the last commit to be undone (ReturnId::UndoLastCommit).
class UndoLastCommitButton : public SimpleButton {
public:
    UndoLastCommitButton();

    ULONG OnClick() override;
};

}  // namespace Components
