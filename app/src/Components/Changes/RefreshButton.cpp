#include "Components/Changes/RefreshButton.hpp"

#include "Core/EventBus.hpp"

namespace Components {

RefreshButton::RefreshButton()
    : BasicButton("\033c\0338Refresh", "Reload&Refresh current changes (files list)", -1)
{
}

ULONG RefreshButton::OnClick()
{
    EventBus::instance().publish(EventId::RefreshRequested);
    return 0;
}

}  // namespace Components
