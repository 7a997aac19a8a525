#pragma once

#include "Components/Buttons/BasicButton.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The "..." button of the history page's diff header: copies the shown
// file's name or path.
class ActionLogFileButton : public BasicButton {
public:
    enum MenuItem : ULONG {
        CopyFileName = 1,
        CopyFullFilePath = 2,
        CopyRelativeFilePath = 3,
        CreatePatch = 4,
    };

    // The label is not owned and outlives the button.
    explicit ActionLogFileButton(const MUI::Text& pathText);

    ULONG OnClick() override;

private:
    const MUI::Text& pathText;
    MUI::Menustrip menustrip;
    MUI::ObjectScope menustripScope;
};

}  // namespace Components
