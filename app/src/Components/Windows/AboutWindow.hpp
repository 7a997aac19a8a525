#pragma once

#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Image.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "About...": the logo beside the program's name, version and notices.
// Nothing in it changes after it is built.
class AboutWindow : public WindowRoot {
public:
    AboutWindow();

    const MUI::Window& root() const override { return window; }

    const MUI::Image& logo() const { return logoImage; }
    const MUI::Area& okButton() const { return ok; }

private:
    MUI::Image logoImage;
    MUI::Area ok;
    MUI::Window window;
};

}  // namespace Components
