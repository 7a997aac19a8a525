#pragma once

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// A cycle gadget's owner: its active entry changed.
class ActionCycleDispatcher : public virtual ActionDispatcherRoot {
public:
    virtual ULONG OnActiveCycle() = 0;

protected:
    ~ActionCycleDispatcher() = default;
};

}  // namespace Components::MCC
