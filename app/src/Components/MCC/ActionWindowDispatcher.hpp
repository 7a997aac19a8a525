#pragma once

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// A window's owner: the window was opened.
class ActionWindowDispatcher : public virtual ActionDispatcherRoot {
public:
    virtual ULONG OnWindowOpen() = 0;

protected:
    ~ActionWindowDispatcher() = default;
};

}  // namespace Components::MCC
