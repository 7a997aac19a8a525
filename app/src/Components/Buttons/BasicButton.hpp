#pragma once

#include <string>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Text.hpp"

namespace Components {

// A text push button (custom class ActionText): releasing it calls OnClick,
// which the derived buttons implement.
class BasicButton : public Root<MUI::Text>, public MCC::OnClickDispatcher {
public:
    // weight: MUIA_Weight when 0 or more, MUI's default when negative; the
    // short help only when not empty.
    BasicButton(const std::string& label, const std::string& shortHelp, short weight);

    const MUI::Text& root() const override { return button; }

    void setText(const std::string& text);

protected:
    ~BasicButton() = default;

private:
    MCC::ActionRoot<MUI::Text> button;
};

}  // namespace Components
