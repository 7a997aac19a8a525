/*
 * Hands the clicks of a picture built by the base class to the listener bound in the constructor.
 */
#include "Components/Buttons/ImageButtonC.hpp"

namespace Components {

ImageButtonC::ImageButtonC(const std::string& imagePath, LONG size, const std::string& shortHelp,
                           ImageButtonCInterface& listener)
    : ImageButtonRoot(imagePath, size, shortHelp), listener(listener)
{
}

ImageButtonC::ImageButtonC(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp,
                           ImageButtonCInterface& listener)
    : ImageButtonRoot(imagePath, width, height, shortHelp), listener(listener)
{
}

ULONG ImageButtonC::OnClick()
{
    // Called for its effect only: the listener's return value is ignored and 0 goes back to the
    // caller.
    listener.OnImageButtonCClick();
    return 0;
}

}  // namespace Components
