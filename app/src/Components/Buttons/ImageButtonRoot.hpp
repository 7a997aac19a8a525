#pragma once

#include <string>

#include <exec/types.h>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Image.hpp"

namespace Components {

// A clickable picture of a fixed size (custom class ActionImage); releasing
// it calls OnClick of the derived button.
class ImageButtonRoot : public Root<MUI::Image>, public MCC::OnClickDispatcher {
public:
    // The short help only when not empty.
    ImageButtonRoot(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp);
    // A square button.
    ImageButtonRoot(const std::string& imagePath, LONG size, const std::string& shortHelp);

    const MUI::Image& root() const override { return image; }

protected:
    ~ImageButtonRoot() = default;

private:
    MCC::ActionRoot<MUI::Image> image;
};

}  // namespace Components
