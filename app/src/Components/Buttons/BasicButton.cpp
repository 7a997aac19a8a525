/*
 * Builds a text button from the shared button values and the caller's label, help and weight. The
 * object is created with this component as its dispatcher, which is how a release reaches the
 * derived OnClick.
 */
#include "Components/Buttons/BasicButton.hpp"

#include "Components/Buttons/ButtonValues.hpp"
#include "Components/MCC/ActionTextBuilder.hpp"

namespace Components {

BasicButton::BasicButton(const std::string& label, const std::string& shortHelp, short weight)
{
    MCC::ActionTextBuilder builder;
    builder.tagFont(ButtonValues::ButtonFont)
        .tagInputMode(ButtonValues::RelVerify)
        .tagCycleChain(1)
        .tagBackground(ButtonValues::ButtonBackground)
        .tagFrame(ButtonValues::ButtonFrame)
        .tagContents(label);
    // Zero is a real weight, holding the button at its minimum size, so only negative values can
    // mean unset.
    if (weight >= 0) {
        builder.tagWeight(weight);
    }
    if (!shortHelp.empty()) {
        builder.tagShortHelp(shortHelp);
    }
    button = builder.object(this);
}

void BasicButton::setText(const std::string& text)
{
    button.setContents(text);
}

}  // namespace Components
