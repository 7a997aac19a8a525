#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/ImageButtonBInterface.hpp"
#include "Components/Buttons/ImageButtonRoot.hpp"

namespace Components {

// An image button whose click calls OnImageButtonBClick of its listener,
// which must outlive it (it is always the owner).
class ImageButtonB : public ImageButtonRoot {
public:
    // A square button of size pixels.
    ImageButtonB(const std::string& imagePath, LONG size, const std::string& shortHelp,
                 ImageButtonBInterface& listener);
    ImageButtonB(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp,
                 ImageButtonBInterface& listener);

    ULONG OnClick() override;

private:
    ImageButtonBInterface& listener;
};

}  // namespace Components
