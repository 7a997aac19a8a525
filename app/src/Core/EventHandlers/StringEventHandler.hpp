#pragma once

#include "Core/EventArguments/StringEventArgument.hpp"

class StringEventHandler {
public:
    virtual void onStringEvent(int eventId, const StringEventArgument& argument) = 0;

protected:
    // Never deleted through the interface: components inherit it.
    ~StringEventHandler() = default;
};
