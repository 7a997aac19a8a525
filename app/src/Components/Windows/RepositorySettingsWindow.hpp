#pragma once

#include <memory>
#include <string>

#include "Components/Buttons/LinkButton.hpp"
#include "Components/Info/GitHostLogosGroup.hpp"
#include "Components/Tabs/TabsContainer.hpp"
#include "Components/Windows/GitConfigWindowBase.hpp"
#include "Components/Windows/SelectGitIgnoreTemplateWindow.hpp"
#include "Core/Repository.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Repository Settings...": the current repository's name, path, remote
// address with its hosting service's logo, its own "user.name" and
// "user.email", and its .gitignore file as text, which the template picker
// can reload or extend. Every opening reloads everything from the current
// repository's own configuration file. "_Save" writes the trimmed fields
// that differ from what was read (an emptied one removes its key) and the
// .gitignore text as typed when the user changed it and it is not blank,
// always to the repository the window was filled from; a .gitignore that is
// not a plain file (GitIgnoreFile) is neither shown nor written, and says
// why in the output log; "_Edit git config file" starts git's editor on
// the repository's configuration and closes without saving.
class RepositorySettingsWindow : public GitConfigWindowBase {
public:
    RepositorySettingsWindow();

    const MUI::Window& root() const override { return window; }

    // Save. A .gitignore that cannot be written is reported in the output
    // log; the window then stays open with the text and publishes nothing.
    ULONG OnLeftButtonClick() override;
    // Edit.
    ULONG OnMiddleButtonClick() override;

    // Loads the current repository into the window and opens it; throws
    // without a current repository.
    void open();

    const MUI::Text& nameText() const { return repositoryName; }
    const MUI::Text& pathText() const { return repositoryPath; }
    const MUI::Text& remoteText() const { return remoteUrl; }
    const GitHostLogosGroup& hostLogos() const { return *logos; }
    const LinkButton& learnMoreLink() const { return *learnMore; }
    const MUI::Area& templateButton() const { return template_; }
    const MUI::String& gitIgnoreEditor() const { return gitIgnore; }
    const TabsContainer& tabsContainer() const { return *tabs; }
    const SelectGitIgnoreTemplateWindow& templatePicker() const { return *picker; }

private:
    void loadGitIgnore(const Repository& repository);
    // False, with an error line, when a changed text could not be written.
    bool saveGitIgnore(const Repository& repository) const;

    // The .gitignore as shown at opening, and why it cannot be written.
    std::string loadedGitIgnore;
    std::string gitIgnoreRefusal;
    // The identity as read from the repository's own file at opening.
    std::string readName;
    std::string readEmail;
    MUI::Text repositoryName;
    MUI::Text repositoryPath;
    MUI::Text remoteUrl;
    MUI::Group remoteGroup;
    std::unique_ptr<GitHostLogosGroup> logos;
    MUI::Group configPage;
    MUI::Text ignoreHelp;
    std::unique_ptr<LinkButton> learnMore;
    MUI::Area template_;
    MUI::String gitIgnore;
    MUI::Group ignoredFilesPage;
    std::unique_ptr<TabsContainer> tabs;
    MUI::Window window;
    std::unique_ptr<SelectGitIgnoreTemplateWindow> picker;
};

}  // namespace Components
