#pragma once

#include <chrono>

#include "Components/Buttons/BigButton.hpp"
#include "Components/MCC/OnTimerDispatcher.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"

namespace Components {

// Fetches from the current repository's remote, on a click or on the menu's
// Fetch. Titled after the default remote ("Fetch origin"); its subtitle tells
// how long ago this button last fetched since the repository was chosen,
// refreshed every 10 seconds. Enabled while the current repository has a
// remote.
class FetchButton : public BigButton,
                    public EventHandler,
                    public StringEventHandler,
                    public MCC::OnTimerDispatcher {
public:
    FetchButton();

    ULONG OnClick() override;
    ULONG OnTimer() override;
    void onEvent(int eventId) override;
    void onStringEvent(int eventId, const StringEventArgument& argument) override;

private:
    using Clock = std::chrono::system_clock;

    // Clock's minimum: no fetch since the repository was chosen.
    Clock::time_point lastFetched = Clock::time_point::min();
    // Whether the last remote name published was not empty.
    bool hasRemote = false;
};

}  // namespace Components
