#pragma once

#include <string>

#include "Components/Buttons/ImageButtonA.hpp"
#include "Components/Buttons/ImageButtonAInterface.hpp"
#include "Components/Buttons/ImageButtonB.hpp"
#include "Components/Buttons/ImageButtonBInterface.hpp"
#include "Components/Buttons/ImageButtonC.hpp"
#include "Components/Buttons/ImageButtonCInterface.hpp"
#include "Components/Root.hpp"
#include "Components/Tabs/TabsContainer.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"

namespace Components {

// The pane below the work area: the output log, with its clear, copy and
// save buttons, and the group that holds the shell pages, as two tabs. The
// log shows every log event (300 to 305) with a time stamp and a severity
// tag, and keeps every line.
class BottomPanel : public Root<MUI::Group>,
                    public StringEventHandler,
                    public ImageButtonAInterface,
                    public ImageButtonBInterface,
                    public ImageButtonCInterface {
public:
    BottomPanel();

    const MUI::Group& root() const override { return tabs.root(); }

    // Clear the log.
    ULONG OnImageButtonAClick() override;
    // Copy the active line without its head.
    ULONG OnImageButtonBClick() override;
    // Open the save window.
    ULONG OnImageButtonCClick() override;

    void onStringEvent(int eventId, const StringEventArgument& argument) override;

    // The first line with the time stamp, the style and the prefix; the
    // others as they are.
    void addLogLines(const std::string& text, const std::string& style, const std::string& prefix);

    const MUI::List& getOutputList() const { return outputList; }
    const ImageButtonA& getClearButton() const { return clearButton; }
    const ImageButtonB& getCopyButton() const { return copyButton; }
    const ImageButtonC& getSaveLogButton() const { return saveLogButton; }
    const MUI::Group& getShellGroup() const { return shellGroup; }
    const TabsContainer& getTabs() const { return tabs; }

private:
    ImageButtonA clearButton;
    ImageButtonB copyButton;
    ImageButtonC saveLogButton;
    MUI::Group buttonsGroup;
    MUI::List outputList;
    MUI::Group outputPage;
    MUI::Group shellGroup;
    TabsContainer tabs;
};

}  // namespace Components
