#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/ImageButtonCInterface.hpp"
#include "Components/Buttons/ImageButtonRoot.hpp"

namespace Components {

// An image button whose click calls OnImageButtonCClick of its listener,
// which must outlive it (it is always the owner).
class ImageButtonC : public ImageButtonRoot {
public:
    // A square button of size pixels.
    ImageButtonC(const std::string& imagePath, LONG size, const std::string& shortHelp,
                 ImageButtonCInterface& listener);
    ImageButtonC(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp,
                 ImageButtonCInterface& listener);

    ULONG OnClick() override;

private:
    ImageButtonCInterface& listener;
};

}  // namespace Components
