#pragma once

#include <string>
#include <vector>

#include "AOS/Identifier.hpp"
#include "Components/Buttons/LeftButton.hpp"
#include "Components/Buttons/LeftButtonInterface.hpp"
#include "Components/Buttons/MiddleButton.hpp"
#include "Components/Buttons/MiddleButtonInterface.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/ActionStringDispatcher.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/WindowRoot.hpp"
#include "Core/TemplatesManagerInterface.hpp"
#include "MUI/Area.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"
#include "MUI/String.hpp"
#include "MUI/Text.hpp"
#include "MUI/Window.hpp"

namespace Components {

// Picks one template of a collection: a filter field over the sorted list
// of the template names, a preview of the highlighted template's lines, and
// up to three buttons. The left and middle buttons hand the highlighted name
// to OnLeftItemSelect and OnMiddleItemSelect and close; "_Cancel" closes.
// The names are read once, at construction; filter, list, highlight and
// preview stay as they are between openings.
class SelectListItemWindow : public WindowRoot,
                             public LeftButtonInterface,
                             public MiddleButtonInterface,
                             public MCC::OnActiveEntryDispatcher,
                             public MCC::ActionStringDispatcher {
public:
    struct Item {
        std::string text;
        std::string lower;
    };

    // An empty left label shows "_Ok"; an empty middle label hides the
    // middle button. The collection is not owned and must outlive the
    // window.
    SelectListItemWindow(const AOS::Identifier& id, const std::string& title, const std::string& infoText,
                         const TemplatesManagerInterface* templates, const std::string& leftLabel,
                         const std::string& middleLabel);

    const MUI::Window& root() const override { return window; }

    ULONG OnLeftButtonClick() override;
    ULONG OnMiddleButtonClick() override;
    ULONG OnClick() override { return 0; }
    // The filter field changed.
    ULONG OnString() override;
    // The highlighted name changed.
    ULONG OnActiveEntry() override;

    // Refills the name list with the names holding the pattern, case
    // ignored; a pattern of blanks lists every name.
    void filter(const std::string& pattern);

    const MUI::String& filterString() const { return filterField; }
    const MUI::List& nameList() const { return names; }
    const MUI::List& previewList() const { return preview; }
    const LeftButton& leftButton() const { return left; }
    const MiddleButton& middleButton() const { return middle; }
    const MUI::Area& cancelButton() const { return cancel; }

protected:
    ~SelectListItemWindow() = default;

    // The choice of the left and the middle button: the name's position in
    // the list and its text.
    virtual void OnLeftItemSelect(ULONG position, const std::string& item) = 0;
    virtual void OnMiddleItemSelect(ULONG position, const std::string& item) = 0;

private:
    std::vector<Item> items;
    const TemplatesManagerInterface* templates;
    std::string titleText;
    std::string info;
    MUI::Text infoText;
    MCC::ActionRoot<MUI::String> filterField;
    MCC::ActionRoot<MUI::List> names;
    MUI::List preview;
    LeftButton left;
    MiddleButton middle;
    MUI::Area cancel;
    MUI::Group buttonRow;
    MUI::Window window;
};

}  // namespace Components
