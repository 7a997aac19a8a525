#pragma once

#include <exec/types.h>

namespace Components {

// Implemented by a dialog that owns a LeftButton (the left button of its
// bottom row); the button calls it on every click.
// Owners are never deleted through the interface.
class LeftButtonInterface {
public:
    virtual ULONG OnLeftButtonClick() = 0;

protected:
    LeftButtonInterface() = default;
    LeftButtonInterface(const LeftButtonInterface&) = default;
    LeftButtonInterface& operator=(const LeftButtonInterface&) = default;
    ~LeftButtonInterface() = default;
};

}  // namespace Components
