#pragma once

#include "Components/MCC/ActionDispatcherRoot.hpp"

namespace Components::MCC {

// A component whose object reports a click (a release after a press).
class OnClickDispatcher : public virtual ActionDispatcherRoot {
public:
    ULONG OnClick() override = 0;

protected:
    ~OnClickDispatcher() = default;
};

}  // namespace Components::MCC
