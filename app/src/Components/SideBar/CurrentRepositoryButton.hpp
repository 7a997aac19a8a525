#pragma once

#include "Components/Buttons/BigToggleButton.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"

namespace Components {

// The button at the top of the left side bar: it shows the current
// repository's name, and its toggle state switches the main window between
// the repository list and the working views (the side bar ties that with
// notifications).
class CurrentRepositoryButton : public BigToggleButton, public StringEventHandler {
public:
    CurrentRepositoryButton();

    // The toggle state is MUI's; nothing to do.
    ULONG OnClick() override { return 0; }
    void onStringEvent(int eventId, const StringEventArgument& argument) override;
};

}  // namespace Components
