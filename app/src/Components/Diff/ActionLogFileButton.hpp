#pragma once

#include <string>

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

    // The shown file's path, as git names it: not owned, outlives the
    // button.
    explicit ActionLogFileButton(const std::string& shownPath);

    ULONG OnClick() override;

private:
    const std::string& shownPath;
    MUI::Menustrip menustrip;
    MUI::ObjectScope menustripScope;
};

}  // namespace Components
