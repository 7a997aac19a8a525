#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// A small dialog asking for one line of text: an explanation, a labelled
// field, an action button and "_Cancel". The base closes the window on
// "_Cancel" and on the close gadget; the action is the subclass's
// OnLeftButtonClick. Return in the field runs nothing. Every window built on
// it carries the identifier "EnSt", so they share one remembered placement.
class EnterStringValueWindow : public WindowRoot, public LeftButtonInterface {
public:
    EnterStringValueWindow(const std::string& title, const std::string& info, const std::string& label,
                           const std::string& placeholder, const std::string& buttonLabel);

    const MUI::Window& root() const override { return window; }
    // Closes the window.
    ULONG OnLeftButtonClick() override;

    const MUI::String& valueString() const { return value; }
    const LeftButton& actionButton() const { return action; }
    const MUI::Area& cancelButton() const { return cancel; }

protected:
    ~EnterStringValueWindow() = default;

    // Replaces the field's text.
    void setValue(const std::string& text);

private:
    // The window and the field keep these texts by pointer.
    const std::string titleText;
    const std::string placeholderText;

    MUI::Text infoText;
    MUI::String value;
    LeftButton action;
    MUI::Area cancel;
    MUI::Window window;
};

}  // namespace Components
