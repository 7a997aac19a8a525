#pragma once

#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <utility/hooks.h>

#include "Components/Root.hpp"
#include "MUI/Area.hpp"

namespace Components {

// MUI's standard text button (an underscore in the label marks its key), in
// the window's cycle chain. Its release reaches OnClick through the hook
// Click, which keeps every exception of OnClick away from MUI.
class SimpleButton : public Root<MUI::Area> {
public:
    // The short help only when not empty.
    SimpleButton(const std::string& label, const std::string& shortHelp);

    const MUI::Area& root() const override { return button; }

    virtual ULONG OnClick() = 0;

    void setText(const std::string& text);

protected:
    ~SimpleButton() = default;

private:
    MUI::Area button;
};

}  // namespace Components

// The hook entry of the simple buttons: the message's first word is the
// Components::SimpleButton to call. Reports what OnClick throws
// (reportFailure) and returns normally.
void Click(Hook* hook, Object* object, void** message);
