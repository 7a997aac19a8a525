#pragma once

#include <exec/types.h>

namespace Components {

// Implemented by the owner of an ImageButtonC, which calls it on every
// click. The A, B and C interfaces let one owner tell its image buttons apart.
// Owners are never deleted through the interface.
class ImageButtonCInterface {
public:
    virtual ULONG OnImageButtonCClick() = 0;

protected:
    ImageButtonCInterface() = default;
    ImageButtonCInterface(const ImageButtonCInterface&) = default;
    ImageButtonCInterface& operator=(const ImageButtonCInterface&) = default;
    ~ImageButtonCInterface() = default;
};

}  // namespace Components
