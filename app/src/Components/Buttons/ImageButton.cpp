/*
 * Builds the picture button with the tags shared by the image buttons, then gives it its
 * identifier if there is one.
 */
#include "Components/Buttons/ImageButton.hpp"

#include "AOS/Identifier.hpp"
#include "Components/Buttons/ImageButtonTags.hpp"
#include "MUI/ImageBuilder.hpp"

namespace Components {

ImageButton::ImageButton(const std::string& imagePath, LONG width, LONG height, std::optional<ULONG> userData,
                         const std::string& shortHelp)
{
    MUI::ImageBuilder builder;
    addImageButtonTags(builder, imagePath, width, height, shortHelp);
    image = builder.object();
    // Tests for presence, not for value: an identifier of 0 is still set, while nullopt leaves
    // both attributes alone.
    if (userData) {
        image.setUserData(*userData);
        image.setObjectID(AOS::Identifier(*userData));
    }
}

ImageButton::ImageButton(const std::string& imagePath, LONG size, const std::string& shortHelp)
    : ImageButton(imagePath, size, size, std::nullopt, shortHelp)
{
}

}  // namespace Components
