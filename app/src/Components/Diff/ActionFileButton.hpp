#pragma once

#include <string>

#include "Components/Buttons/BasicButton.hpp"
#include "Git/FileStatus.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The "..." button of the changes page's diff header: a pop-up menu of
// actions on the one file shown (edit, view, copy its name or path, ignore
// it or its extension, stage, unstage, stash, discard). The shown path is
// read from the owner's path label at the moment of the click.
class ActionFileButton : public BasicButton {
public:
    enum MenuItem : ULONG {
        Edit = 1,
        View = 2,
        CopyFileName = 3,
        CopyFullFilePath = 4,
        CopyRelativeFilePath = 5,
        CreatePatch = 6,
        IgnoreFile = 7,
        IgnoreAllWithExtension = 8,
        Stash = 9,
        Stage = 10,
        Unstage = 11,
        Discard = 20,
    };

    // The shown file's path, as git names it: not owned, outlives the
    // button. Not its label's text, which shows the name made safe.
    explicit ActionFileButton(const std::string& shownPath);

    // The shown file's state; the owner sets the label first.
    void setFileState(const Git::FileStatus& status, bool staged, bool binary);

    ULONG OnClick() override;

    // 1 to 4 characters after the path's last '.', or empty.
    const std::string& getExtension() const { return extension; }

private:
    void runExternal(const std::string& command, const std::string& path) const;
    void discard(const std::string& path) const;

    Git::FileStatus status = Git::FileStatus::None;
    bool staged = false;
    std::string extension;
    const std::string& shownPath;
    MUI::Menuitem editItem;
    MUI::Menuitem viewItem;
    MUI::Menuitem ignoreFileItem;
    MUI::Menuitem ignoreExtensionItem;
    MUI::Menuitem stageItem;
    MUI::Menuitem unstageItem;
    MUI::Menustrip menustrip;
    MUI::ObjectScope menustripScope;
    bool extensionInMenu = true;
};

}  // namespace Components
