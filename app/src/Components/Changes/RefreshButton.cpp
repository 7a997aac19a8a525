#include "Components/Changes/RefreshButton.hpp"

#include "Core/EventBus.hpp"

namespace Components {

RefreshButton::RefreshButton()
    : BasicButton("\033c\0338Refresh", "Reload&Refresh current changes (files list)", -1)
{
}

ULONG RefreshButton::OnClick()
{
    // The repository's facts (its remotes) first, then the views.
    EventBus::instance().publish(EventId::RefreshRequested);
    EventBus::instance().publish(EventId::Refresh);
    return 0;
}

}  // namespace Components
