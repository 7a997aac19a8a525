#pragma once

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// A component whose list reports a change of its active entry.
class OnActiveEntryDispatcher : public virtual ActionDispatcherRoot {
public:
    ULONG OnActiveEntry() override = 0;

protected:
    ~OnActiveEntryDispatcher() = default;
};

}  // namespace Components::MCC
