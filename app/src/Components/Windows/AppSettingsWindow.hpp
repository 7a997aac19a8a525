#pragma once

#include <array>
#include <memory>

#include <intuition/classusr.h>
#include <utility/hooks.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/Buttons/MiddleButton.hpp"
#include "Components/Buttons/MiddleButtonInterface.hpp"
#include "Components/Tabs/TabsContainer.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/Popasl.hpp"
#include "MUI/Poppen.hpp"
#include "MUI/Radio.hpp"
#include "MUI/Slider.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "Quillmere Settings...": edits the application settings on seven tabs.
// The controls are filled from the settings once, when the window is built,
// and keep what the user left in them across closings. "_Save" and "_Use"
// copy every control into the settings and publish
// EventId::AppSettingsChanged ("_Save" also writes the settings file);
// "_Cancel" and the close gadget only close.
class AppSettingsWindow : public WindowRoot, public MiddleButtonInterface, public LeftButtonInterface {
public:
    AppSettingsWindow();

    const MUI::Window& root() const override { return window; }

    // Save.
    ULONG OnLeftButtonClick() override;
    // Use.
    ULONG OnMiddleButtonClick() override;

    // Opens the window as the user left it; the controls are not refilled.
    void open();
    // Settings into the controls, with the four colour previews.
    void fillControls();
    // Every control into the settings.
    void applyControls() const;
    // True while one of the three command fields' file requesters is open.
    bool isPopaslActive() const;

    // The controls, for the tests that drive the window.
    const MUI::Radio& accuracyRadio() const { return accuracy; }
    const MUI::Area& contextCheckBox() const { return contextBox; }
    const MUI::Slider& contextSlider() const { return context; }
    // Added colour, added background, deleted colour, deleted background.
    const MUI::Poppen& pen(std::size_t index) const { return *pens.at(index); }
    // Added line, added word, deleted line, deleted word.
    const MUI::Text& preview(std::size_t index) const { return *previews.at(index); }
    const MUI::Slider& previewSlider() const { return previewLimit; }
    const MUI::Radio& stashRadio() const { return stash; }
    const MUI::Slider& batchSlider() const { return batch; }
    const MUI::Radio& dateRadio() const { return date; }
    // cli, editor, viewer.
    const MUI::String& commandString(std::size_t index) const { return *commandStrings.at(index); }
    const MUI::Popasl& commandPopup(std::size_t index) const { return *commandPopups.at(index); }
    // Repository name, path, remote, branch, HEAD hash.
    const MUI::Area& statusBarCheckBox(std::size_t index) const { return statusBarBoxes.at(index); }
    const TabsContainer& tabsContainer() const { return *tabs; }
    const LeftButton& saveButton() const { return save; }
    const MiddleButton& useButton() const { return use; }
    const MUI::Area& cancelButton() const { return cancel; }

private:
    // The pages, one for each tab, from first to last.
    void buildDiffPage();
    // The diff page's three groups.
    void buildAccuracyGroup();
    void buildContextGroup();
    void buildColorsGroup();
    void buildPreviewPage();
    void buildStashPage();
    void buildHistoryPage();
    void buildExternalToolsPage();
    void buildBottomPanelPage();
    void buildStatusBarPage();
    // The context slider follows its check box; the samples follow the pens.
    void connectDiffControls();

    MUI::Radio accuracy;
    MUI::Group accuracyGroup;
    MUI::Area contextBox;
    MUI::Slider context;
    MUI::Group contextGroup;
    MUI::Poppen addedColor;
    MUI::Poppen addedBackground;
    MUI::Text addedLinePreview;
    MUI::Text addedWordPreview;
    MUI::Poppen deletedColor;
    MUI::Poppen deletedBackground;
    MUI::Text deletedLinePreview;
    MUI::Text deletedWordPreview;
    MUI::Group colorsGroup;
    MUI::Group diffPage;
    MUI::Slider previewLimit;
    MUI::Group previewPage;
    MUI::Radio stash;
    MUI::Group stashGroup;
    MUI::Group stashPage;
    MUI::Slider batch;
    MUI::Group batchGroup;
    MUI::Radio date;
    MUI::Group dateGroup;
    MUI::Group historyPage;
    MUI::String cliString;
    MUI::Popasl cliPopup;
    MUI::String editorString;
    MUI::Popasl editorPopup;
    MUI::String viewerString;
    MUI::Popasl viewerPopup;
    MUI::Group externalToolsPage;
    MUI::Group bottomPanelPage;
    std::array<MUI::Area, 5> statusBarBoxes;
    MUI::Group statusBarPage;
    std::unique_ptr<TabsContainer> tabs;
    LeftButton save;
    MiddleButton use;
    MUI::Area cancel;
    MUI::Group buttonRow;
    MUI::Window window;

    // Views of the members above in the order the accessors count them.
    std::array<const MUI::Poppen*, 4> pens;
    std::array<const MUI::Text*, 4> previews;
    std::array<const MUI::String*, 3> commandStrings;
    std::array<const MUI::Popasl*, 3> commandPopups;
};

}  // namespace Components

// The colour hooks: the message holds the row's colour pen editor, its
// background pen editor, its line preview and its word preview. Each sets
// both previews from the two pen editors' colours. Every exception is
// reported on the error stream and goes no further.
void AddedColorChanged(Hook* hook, Object* object, void** message);
void DeletedColorChanged(Hook* hook, Object* object, void** message);
