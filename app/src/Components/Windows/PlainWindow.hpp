#pragma once

#include <string>

#include "AOS/Identifier.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// A window that so far shows only its title: built closed, with its title
// and identifier, its root group holding a text with the title. The
// dialogs that have no content of their own yet build on it; they add what
// their callers rely on to content().
class PlainWindow : public WindowRoot {
public:
    const MUI::Window& root() const override { return window; }
    const std::string& title() const { return titleText; }

protected:
    PlainWindow(const std::string& title, const AOS::Identifier& id);
    ~PlainWindow() = default;

    MUI::Group& content() { return group; }

private:
    const std::string titleText;
    MUI::Text heading;
    MUI::Group group;
    MUI::Window window;
};

}  // namespace Components
