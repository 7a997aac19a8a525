/*
 * Links an image button to its listener: the base builds the picture, and OnClick turns its click
 * into the listener's call.
 */
#include "Components/Buttons/ImageButtonB.hpp"

namespace Components {

ImageButtonB::ImageButtonB(const std::string& imagePath, LONG size, const std::string& shortHelp,
                           ImageButtonBInterface& listener)
    : ImageButtonRoot(imagePath, size, shortHelp), listener(listener)
{
}

ImageButtonB::ImageButtonB(const std::string& imagePath, LONG width, LONG height, const std::string& shortHelp,
                           ImageButtonBInterface& listener)
    : ImageButtonRoot(imagePath, width, height, shortHelp), listener(listener)
{
}

ULONG ImageButtonB::OnClick()
{
    // What the listener returns is not passed on; the result is 0 in each case.
    listener.OnImageButtonBClick();
    return 0;
}

}  // namespace Components
