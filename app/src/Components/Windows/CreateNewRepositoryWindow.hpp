#pragma once

#include <string>

#include <utility/hooks.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/WindowRoot.hpp"
#include "Components/Windows/SelectGitIgnoreTemplateWindow.hpp"
#include "Components/Windows/SelectLicenseTemplateWindow.hpp"
#include "Core/Repository.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// Creates a git repository in a new or existing drawer, seeds it with a
// .gitignore template, a licence and a README.md as asked, makes the initial
// commit when asked, and makes it the current repository. Owns its two
// template pickers, whose windows it hands on after its own: the .gitignore
// picker, then the licence picker.
class CreateNewRepositoryWindow : public WindowRoot, public LeftButtonInterface {
public:
    CreateNewRepositoryWindow();

    const MUI::Window& root() const override { return window; }
    ULONG OnLeftButtonClick() override;
    // True when the repository was made, listed and made current. An empty
    // parent is the current drawer.
    bool createRepository(const std::string& name, std::string parentPath);
    bool isPopaslActive() const { return parentPopup.getActive(); }

    // Called with the name field, the name info line, the parent path field,
    // the path info line, the final path text and the create button.
    static void CheckNameAndLocalPath(Hook* hook, Object* object, void** parameters);

    const MUI::String& nameField() const { return nameString; }
    const MUI::Text& nameInfoText() const { return nameInfo; }
    const MUI::String& parentPathField() const { return parentString; }
    const MUI::Popasl& pathPopup() const { return parentPopup; }
    const MUI::Text& pathInfoText() const { return pathInfo; }
    const MUI::Text& finalPathText() const { return finalPath; }
    const MUI::Area& readmeCheckMark() const { return readmeCheck; }
    const MUI::Area& gitIgnoreCheckMark() const { return gitIgnoreCheck; }
    const MUI::Text& gitIgnoreNameText() const { return gitIgnoreName; }
    const MUI::Area& gitIgnorePopButton() const { return gitIgnorePop; }
    const MUI::Group& gitIgnoreRowGroup() const { return gitIgnoreRow; }
    const MUI::Area& licenseCheckMark() const { return licenseCheck; }
    const MUI::Text& licenseNameText() const { return licenseName; }
    const MUI::Area& licensePopButton() const { return licensePop; }
    const MUI::Group& licenseRowGroup() const { return licenseRow; }
    const MUI::Area& initialCommitCheckMark() const { return initialCommitCheck; }
    const LeftButton& createButton() const { return create; }
    const MUI::Area& cancelButton() const { return cancel; }
    const SelectGitIgnoreTemplateWindow& gitIgnorePicker() const { return gitIgnoreTemplates; }
    const SelectLicenseTemplateWindow& licensePicker() const { return licenseTemplates; }

private:
    // Writes a file of the new repository and stages it, unless a file of
    // that name is there already: that one is kept and an error line says so.
    void addFile(const Repository& repository, const std::string& file, const std::string& text) const;
    void addGitIgnore(const Repository& repository) const;
    void addLicense(const Repository& repository) const;

    MUI::String nameString;
    MUI::Text nameInfo;
    MUI::String parentString;
    MUI::Popasl parentPopup;
    MUI::Text pathInfo;
    MUI::Text finalPath;
    MUI::Area readmeCheck;
    MUI::Area gitIgnoreCheck;
    MUI::Text gitIgnoreName;
    MUI::Area gitIgnorePop;
    MUI::Group gitIgnoreRow;
    MUI::Area licenseCheck;
    MUI::Text licenseName;
    MUI::Area licensePop;
    MUI::Group licenseRow;
    MUI::Area initialCommitCheck;
    LeftButton create;
    MUI::Area cancel;
    MUI::Window window;
    SelectGitIgnoreTemplateWindow gitIgnoreTemplates;
    SelectLicenseTemplateWindow licenseTemplates;
};

}  // namespace Components
