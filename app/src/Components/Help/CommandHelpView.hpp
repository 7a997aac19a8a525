#pragma once

#include <string>

#include "AOS/Content.hpp"
#include "Components/Info/LabelInfo.hpp"
#include "Components/Root.hpp"
#include "MUI/Floattext.hpp"
#include "MUI/Group.hpp"
#include "MUI/Text.hpp"

namespace Components {

// The git help window's right side: a title over either an information
// text (page 0) or the rendered help text of one git command (page 1).
class CommandHelpView : public Root<MUI::Group> {
public:
    // information: shown while nothing is chosen; noHelp: shown for an
    // empty help text.
    CommandHelpView(const std::string& information, const std::string& noHelp);

    const MUI::Group& root() const override { return group; }

    // The information text, an empty title and no help.
    void clear();
    // The text on page 0; the title and the help stay.
    void showMessage(const std::string& text);
    // The title and the help text, rendered; an empty help text shows the
    // no-help text.
    void show(const std::string& title, const std::string& helpText);
    // The help's lines in the toolkit's text escapes (see the .cpp).
    std::string renderHelpText() const;

    const Content& getHelp() const { return help; }
    const LabelInfo& getInfo() const { return info; }
    const MUI::Text& getTitle() const { return title; }
    const MUI::Floattext& getText() const { return text; }
    const MUI::Group& getPages() const { return pages; }

private:
    std::string informationText;
    std::string noHelpText;
    Content help;
    LabelInfo info;
    MUI::Text title;
    MUI::Floattext text;
    MUI::Group pages;
    MUI::Group group;
};

}  // namespace Components
