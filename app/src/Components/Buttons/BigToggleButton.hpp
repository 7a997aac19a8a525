#pragma once

#include <string>

#include "Components/MCC/OnClickDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Group.hpp"
#include "MUI/Image.hpp"
#include "MUI/Text.hpp"

namespace Components {

// A selectable button of the left side bar: a plain group in toggle input
// mode with a 24 by 24 image, a title in the small font and an emphasised
// subtitle. MUI flips MUIA_Selected on every click; the owner notifies on
// it. The object is no custom-class object, so OnClick is never called.
class BigToggleButton : public Root<MUI::Group>, public MCC::OnClickDispatcher {
public:
    BigToggleButton(const std::string& title, const std::string& subtitle, const std::string& imagePath);

    const MUI::Group& root() const override { return group; }

    bool isSelected() const;
    void select();
    void unselect();
    void toggle();

    void setTitles(const std::string& title, const std::string& subtitle);
    void setSubtitle(const std::string& subtitle);

    const std::string& getTitle() const { return title; }
    // With its pen-8 prefix.
    const std::string& getSubtitle() const { return subtitle; }

protected:
    ~BigToggleButton() = default;

private:
    std::string title;
    std::string subtitle;
    MUI::Text titleText;
    MUI::Text subtitleText;
    MUI::Image image;
    MUI::Group group;
};

}  // namespace Components
