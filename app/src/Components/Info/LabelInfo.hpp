#pragma once

#include <string>

#include "Components/Root.hpp"
#include "MUI/Scrollgroup.hpp"
#include "MUI/Text.hpp"

namespace Components {

// A scrollable, centred two-line message (a label line and an information
// line below it) shown where a view has nothing else to show.
class LabelInfo : public Root<MUI::Scrollgroup> {
public:
    // The text's lines are separated by line breaks (see setText).
    explicit LabelInfo(const std::string& text);

    const MUI::Scrollgroup& root() const override { return scrollgroup; }

    // The first line becomes the label, the second the information (each
    // empty when missing); further lines are dropped.
    void setText(const std::string& text);

    const std::string& getLabel() const { return label; }
    const std::string& getInfo() const { return info; }

private:
    std::string label;
    std::string info;
    MUI::Text labelText;
    MUI::Text infoText;
    MUI::Scrollgroup scrollgroup;
};

}  // namespace Components
