#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/ImageButtonAInterface.hpp"
#include "Components/Buttons/ImageButtonRoot.hpp"

namespace Components {

// An image button whose click calls OnImageButtonAClick of its listener,
// which must outlive it (it is always the owner).
class ImageButtonA : public ImageButtonRoot {
public:
    // A square button of size pixels.
    ImageButtonA(const std::string& imagePath, LONG size, const std::string& shortHelp,
                 ImageButtonAInterface& listener);
    ImageButtonA(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp,
                 ImageButtonAInterface& listener);

    ULONG OnClick() override;

private:
    ImageButtonAInterface& listener;
};

}  // namespace Components
