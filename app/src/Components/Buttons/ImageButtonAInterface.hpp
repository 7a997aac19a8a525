#pragma once

#include <exec/types.h>

namespace Components {

// Implemented by the owner of an ImageButtonA, which calls it on every
// click. The A, B and C interfaces let one owner tell its image buttons apart.
// Owners are never deleted through the interface.
class ImageButtonAInterface {
public:
    virtual ULONG OnImageButtonAClick() = 0;

protected:
    ImageButtonAInterface() = default;
    ImageButtonAInterface(const ImageButtonAInterface&) = default;
    ImageButtonAInterface& operator=(const ImageButtonAInterface&) = default;
    ~ImageButtonAInterface() = default;
};

}  // namespace Components
