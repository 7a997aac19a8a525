#pragma once

#include "Core/EventHandlers/EventHandler.hpp"

// Turns the events that change which repository or branch is current
// (AppStarted, CurrentRepositoryChanged, BranchesChanged, and the Refresh
// button's RefreshRequested) into the facts the views show: the repository's name and path, its default remote and that
// remote's address, or empty values when no repository is current. A turn
// that publishes anything ends by asking every view to refresh (the Refresh
// button asks them itself). It is the
// one place that asks git for the default remote and its address.
//
// Built before any view, so that it subscribes first. It keeps no state: each
// turn reads the current repository afresh. It catches nothing: a failing git
// query ends the turn.
class AppEventMonitor : public EventHandler {
public:
    AppEventMonitor();
    AppEventMonitor(const AppEventMonitor&) = delete;
    AppEventMonitor& operator=(const AppEventMonitor&) = delete;
    ~AppEventMonitor() = default;

    void onEvent(int eventId) override;

private:
    void publishRepository(int eventId) const;
    void publishNoRepository() const;
};
