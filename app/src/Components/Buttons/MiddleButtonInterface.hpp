#pragma once

#include <exec/types.h>

namespace Components {

// Implemented by a dialog that owns a MiddleButton (the middle button of
// its bottom row); the button calls it on every click.
// Owners are never deleted through the interface.
class MiddleButtonInterface {
public:
    virtual ULONG OnMiddleButtonClick() = 0;

protected:
    MiddleButtonInterface() = default;
    MiddleButtonInterface(const MiddleButtonInterface&) = default;
    MiddleButtonInterface& operator=(const MiddleButtonInterface&) = default;
    ~MiddleButtonInterface() = default;
};

}  // namespace Components
