#pragma once

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// A component whose list reports a double click on an entry.
class OnDoubleClickEntryDispatcher : public virtual ActionDispatcherRoot {
public:
    ULONG OnDoubleClickEntry() override = 0;

protected:
    ~OnDoubleClickEntryDispatcher() = default;
};

}  // namespace Components::MCC
