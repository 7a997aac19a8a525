#pragma once

#include <string>
#include <vector>

#include <exec/types.h>

#include "AOS/Identifier.hpp"
#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/List.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// A confirmation dialog over a list of items (file paths): an explanation,
// the items shown sorted and read-only, an action button and "_Cancel". The
// action (apply) works on every item, in the order open() was given them;
// the window closes after it.
class ListWindowRoot : public WindowRoot, public LeftButtonInterface {
public:
    ListWindowRoot(const AOS::Identifier& id, const std::string& title, const std::string& info,
                   const std::string& buttonLabel);

    const MUI::Window& root() const override { return window; }
    // What the action button does with the items.
    virtual void apply() = 0;
    // apply, then the window closes; an exception of apply leaves it open.
    ULONG OnLeftButtonClick() override;

    // Keeps a copy of the items of the current repository (the window is
    // bound to it), shows them sorted and opens the window.
    void open(const std::vector<std::string>& items);

    const std::vector<std::string>& items() const { return kept; }
    const MUI::List& itemList() const { return list; }
    const LeftButton& actionButton() const { return action; }
    const MUI::Area& cancelButton() const { return cancel; }

protected:
    ~ListWindowRoot() = default;

private:
    // Kept by pointer by the window.
    const std::string titleText;

    std::vector<std::string> kept;
    MUI::Text infoText;
    MUI::List list;
    LeftButton action;
    MUI::Area cancel;
    MUI::Window window;
};

}  // namespace Components
