#pragma once

#include <exec/types.h>

namespace Components {

// Implemented by a dialog that owns a RightButton (the right button of its
// bottom row); the button calls it on every click.
// Owners are never deleted through the interface.
class RightButtonInterface {
public:
    virtual ULONG OnRightButtonClick() = 0;

protected:
    RightButtonInterface() = default;
    RightButtonInterface(const RightButtonInterface&) = default;
    RightButtonInterface& operator=(const RightButtonInterface&) = default;
    ~RightButtonInterface() = default;
};

}  // namespace Components
