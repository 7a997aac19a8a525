#pragma once

#include <string>

#include <intuition/classusr.h>

#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionStringDispatcher.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/WindowRoot.hpp"
#include "MUI/Area.hpp"
#include "MUI/Floattext.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"
#include "MUI/Root.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// Picks a licence template for a new repository and takes the project,
// year and organization that the templates hold as place-holders, with a
// preview of the filled template (the values highlighted). "_Ok" writes the
// picked name into the owner's text; the owner reads the name and the values
// and writes the licence itself.
class SelectLicenseTemplateWindow : public WindowRoot,
                                    public LeftButtonInterface,
                                    public MCC::OnActiveEntryDispatcher,
                                    public MCC::ActionStringDispatcher {
public:
    // The target's object receives the picked name when it is a Text object;
    // a wrapper without object gives no target.
    explicit SelectLicenseTemplateWindow(const MUI::Root& target);

    const MUI::Window& root() const override { return window; }

    // "_Ok": writes the picked name, closes.
    ULONG OnLeftButtonClick() override;
    // The preview, on a change of the picked template.
    ULONG OnActiveEntry() override;
    ULONG OnClick() override { return 0; }
    // A value changed: the preview again.
    ULONG OnString() override;

    // The values, trimmed, whether their fields are enabled or not.
    std::string getProject() const;
    std::string getYear() const;
    std::string getOrganization() const;

    const MUI::List& nameList() const { return names; }
    const MUI::Floattext& previewText() const { return preview; }
    const MUI::String& projectField() const { return projectString; }
    const MUI::String& yearField() const { return yearString; }
    const MUI::String& organizationField() const { return organizationString; }
    const MUI::Text& projectLabel() const { return projectText; }
    const MUI::Text& yearLabel() const { return yearText; }
    const MUI::Text& organizationLabel() const { return organizationText; }
    const LeftButton& okButton() const { return ok; }
    const MUI::Area& cancelButton() const { return cancel; }

private:
    Object* target;
    MUI::Text info;
    MCC::ActionRoot<MUI::List> names;
    MUI::Floattext preview;
    // The preview's text: kept here, the toolkit may read it by pointer.
    std::string previewContent;
    MUI::Text projectText;
    MCC::ActionRoot<MUI::String> projectString;
    MUI::Text yearText;
    MCC::ActionRoot<MUI::String> yearString;
    MUI::Text organizationText;
    MCC::ActionRoot<MUI::String> organizationString;
    MUI::Group valuesRow;
    LeftButton ok;
    MUI::Area cancel;
    MUI::Window window;
};

}  // namespace Components
