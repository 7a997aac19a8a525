#pragma once

#include <exec/types.h>

namespace Components {

// Implemented by the owner of an ImageButtonB, which calls it on every
// click. The A, B and C interfaces let one owner tell its image buttons apart.
// Owners are never deleted through the interface.
class ImageButtonBInterface {
public:
    virtual ULONG OnImageButtonBClick() = 0;

protected:
    ImageButtonBInterface() = default;
    ImageButtonBInterface(const ImageButtonBInterface&) = default;
    ImageButtonBInterface& operator=(const ImageButtonBInterface&) = default;
    ~ImageButtonBInterface() = default;
};

}  // namespace Components
