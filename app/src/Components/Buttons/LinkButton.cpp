/*
 * Builds the link text and opens its address on a click.
 */
#include "Components/Buttons/LinkButton.hpp"

#include "Components/Buttons/ButtonValues.hpp"
#include "Components/Buttons/UrlOpener.hpp"
#include "Components/MCC/ActionTextBuilder.hpp"

namespace Components {

LinkButton::LinkButton(const std::string& label, const std::string& shortHelp, const std::string& url, short weight)
    : url(url)
{
    const std::string contents = ButtonValues::emphasized(label);
    MCC::ActionTextBuilder builder;
    builder.tagInputMode(ButtonValues::RelVerify).tagCycleChain(1).tagContents(contents);
    // A negative weight leaves MUIA_Weight untouched; 0 is a real weight and is set.
    if (weight >= 0) {
        builder.tagWeight(weight);
    }
    if (!shortHelp.empty()) {
        builder.tagShortHelp(shortHelp);
    }
    text = builder.object(this);
}

ULONG LinkButton::OnClick()
{
    if (!url.empty()) {
        openUrlWithOpener(url);
    }
    return 0;
}

// To keep the pen of the constructor, the caller must put the prefix before the label itself.
void LinkButton::setText(const std::string& label)
{
    text.setContents(label);
}

}  // namespace Components
