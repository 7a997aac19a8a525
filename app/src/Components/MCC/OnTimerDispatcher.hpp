#pragma once

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// A component whose object ticks while its window is open.
class OnTimerDispatcher : public virtual ActionDispatcherRoot {
public:
    ULONG OnTimer() override = 0;

protected:
    ~OnTimerDispatcher() = default;
};

}  // namespace Components::MCC
