/*
 * Builds the clickable picture with the shared image button tags on the custom-class builder.
 */
#include "Components/Buttons/ImageButtonRoot.hpp"

#include "Components/Buttons/ImageButtonTags.hpp"
#include "Components/MCC/ActionImageBuilder.hpp"

namespace Components {

ImageButtonRoot::ImageButtonRoot(const std::string& imagePath, LONG width, LONG height,
                                 const std::string& shortHelp)
{
    MCC::ActionImageBuilder builder;
    addImageButtonTags(builder, imagePath, width, height, shortHelp);
    // Passing this ties the object to this dispatcher, through which a release reaches the OnClick
    // of the derived class.
    image = builder.object(this);
}

ImageButtonRoot::ImageButtonRoot(const std::string& imagePath, LONG size, const std::string& shortHelp)
    : ImageButtonRoot(imagePath, size, size, shortHelp)
{
}

}  // namespace Components
