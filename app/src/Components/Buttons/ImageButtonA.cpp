/*
 * Carries a click from the custom-class image to the listener, which is kept by reference and so
 * cannot be exchanged later.
 */
#include "Components/Buttons/ImageButtonA.hpp"

namespace Components {

ImageButtonA::ImageButtonA(const std::string& imagePath, LONG size, const std::string& shortHelp,
                           ImageButtonAInterface& listener)
    : ImageButtonRoot(imagePath, size, shortHelp), listener(listener)
{
}

ImageButtonA::ImageButtonA(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp,
                           ImageButtonAInterface& listener)
    : ImageButtonRoot(imagePath, width, height, shortHelp), listener(listener)
{
}

ULONG ImageButtonA::OnClick()
{
    // The listener's result is dropped: OnClick gives 0 whatever it returns.
    listener.OnImageButtonAClick();
    return 0;
}

}  // namespace Components
