#pragma once

#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/List.hpp"
#include "MUI/Window.hpp"

namespace Components {

// "What is New...": the current and the previous public version and the
// changes between them, as new features, updates and fixes.
class WhatIsNewWindow : public WindowRoot {
public:
    WhatIsNewWindow();

    const MUI::Window& root() const override { return window; }

    const MUI::List& changeList() const { return changes; }
    const MUI::Area& okButton() const { return ok; }

private:
    MUI::List changes;
    MUI::Area ok;
    MUI::Window window;
};

}  // namespace Components
