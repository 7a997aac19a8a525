#pragma once

#include "Components/MCC/OnClickDispatcher.hpp"

namespace Components::MCC {

// A string gadget's owner: a click on the field and every change of its
// contents.
class ActionStringDispatcher : public virtual ActionDispatcherRoot, public virtual OnClickDispatcher {
public:
    virtual ULONG OnString() = 0;

protected:
    ~ActionStringDispatcher() = default;
};

}  // namespace Components::MCC
