#pragma once

#include <string>

#include <exec/types.h>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Text.hpp"

namespace Components {

// A link text in pen 8 (custom class ActionText) whose click opens its
// target address in the user's browser through the URL opener
// (Components/Buttons/UrlOpener.hpp). An empty address ignores clicks.
class LinkButton final : public Root<MUI::Text>, public MCC::OnClickDispatcher {
public:
    // weight: MUIA_Weight when 0 or more; the short help only when not empty.
    LinkButton(const std::string& label, const std::string& shortHelp, const std::string& url, short weight);

    const MUI::Text& root() const override { return text; }

    ULONG OnClick() override;

    // Shown unchanged, without the pen the constructor puts before the label.
    void setText(const std::string& label);

    const std::string& getUrl() const { return url; }

private:
    std::string url;
    MCC::ActionRoot<MUI::Text> text;
};

}  // namespace Components
