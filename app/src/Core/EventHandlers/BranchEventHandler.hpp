#pragma once

#include "Core/EventArguments/BranchEventArgument.hpp"

class BranchEventHandler {
public:
    virtual void onBranchEvent(int eventId, const BranchEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it. Leaves the
    // bus, so that a handler that goes before the bus is never called again.
    ~BranchEventHandler();
};
