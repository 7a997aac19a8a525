#pragma once

#include <optional>
#include <string>

#include <exec/types.h>

#include "Components/Root.hpp"
#include "MUI/Image.hpp"

namespace Components {

// A push-button picture of a fixed size on a plain Image.mui object: it
// wires no click; its owner notifies on the object itself. An identifier
// given is set as the object's MUIA_UserData and MUIA_ObjectID, so that
// the application finds the object with MUIM_FindUData.
class ImageButton : public Root<MUI::Image> {
public:
    ImageButton(const std::string& imagePath, LONG width, LONG height, std::optional<ULONG> userData,
                const std::string& shortHelp);
    // A square button without identifier.
    ImageButton(const std::string& imagePath, LONG size, const std::string& shortHelp);

    const MUI::Image& root() const override { return image; }

private:
    MUI::Image image;
};

}  // namespace Components
