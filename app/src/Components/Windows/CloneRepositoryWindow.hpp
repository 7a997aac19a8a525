#pragma once

#include <string>

#include <utility/hooks.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/Info/GitHostLogosGroup.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// Clones a remote repository into a new drawer and makes it the current
// repository. The final path is derived from the parent drawer and the
// address (and may be edited); the clone button is enabled while the
// address is valid and the final path names no drawer with contents.
class CloneRepositoryWindow : public WindowRoot, public LeftButtonInterface {
public:
    CloneRepositoryWindow();

    const MUI::Window& root() const override { return window; }
    ULONG OnLeftButtonClick() override;
    // True when the clone was made, listed and made current.
    bool cloneRepository(const std::string& url, const std::string& finalPath);
    void checkUrl(const std::string& text);
    void checkFinalPath(std::string& text);
    bool isPopaslActive() const { return parentPopup.getActive(); }

    // Called with the address field (or the final path field) and the window.
    static void CheckUrl(Hook* hook, Object* object, void** parameters);
    static void CheckRepositoryFinalPath(Hook* hook, Object* object, void** parameters);

    const MUI::String& urlField() const { return urlString; }
    const MUI::Text& urlInfoText() const { return urlInfo; }
    const MUI::String& parentPathField() const { return parentString; }
    const MUI::Popasl& pathPopup() const { return parentPopup; }
    const MUI::String& finalPathField() const { return finalString; }
    const MUI::Text& finalPathInfoText() const { return finalInfo; }
    const GitHostLogosGroup& hostLogos() const { return logos; }
    const LeftButton& cloneButton() const { return clone; }
    const MUI::Area& cancelButton() const { return cancel; }

private:
    bool urlValid = false;
    std::string repositoryName;
    MUI::String urlString;
    MUI::Text urlInfo;
    MUI::String parentString;
    MUI::Popasl parentPopup;
    MUI::String finalString;
    MUI::Text finalInfo;
    GitHostLogosGroup logos;
    LeftButton clone;
    MUI::Area cancel;
    MUI::Window window;
};

}  // namespace Components
