/*
 * Builds the template picker and runs it through MUI notifications. The constructor copies the
 * collection's names into items, each with a lowered twin, and fills the sorted list from them.
 * Typing in the filter field arrives at OnString, which rebuilds the list from items without
 * asking the collection again. A new highlight arrives at OnActiveEntry, which fetches that
 * template's lines for the preview. The two choice buttons pass the highlighted row to the derived
 * class's handlers and then close the window.
 */
#include "Components/Windows/SelectListItemWindow.hpp"

#include <libraries/mui.h>

#include "AOS/StringUtils.hpp"
#include "Components/MCC/ActionListBuilder.hpp"
#include "Components/MCC/ActionStringBuilder.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

// The left button's label: "_Ok" when the owner gives none.
const std::string& leftLabelOr(const std::string& label)
{
    // Returns a reference to either the shared label table or the caller's own string, so the
    // result must not be kept longer than the argument lives.
    return label.empty() ? Text::Labels[253] : label;
}

}  // namespace

SelectListItemWindow::SelectListItemWindow(const AOS::Identifier& id, const std::string& title,
                                           const std::string& infoText, const TemplatesManagerInterface* templates,
                                           const std::string& leftLabel, const std::string& middleLabel)
    : templates(templates),
      titleText(title),
      info(infoText),
      left(leftLabelOr(leftLabel), *this),
      middle(middleLabel, *this)
{
    // The parameter of the same name hides the member here, so this-> is needed to reach the text
    // object.
    this->infoText = MUI::TextBuilder().tagContents(info).object();
    filterField = MCC::ActionStringBuilder()
                      .tagFrame(MUIV_Frame_String)
                      .tagCycleChain(1)
                      .tagPlaceholder(Text::Placeholders[7])
                      .object(this);
    // The string construct hook makes the list keep its own copy of each name, so the strings
    // passed in may go away afterwards. The compare hook supplies the order that the sorted
    // inserts rely on.
    names = MCC::ActionListBuilder()
                .tagConstructHook(MUIV_List_ConstructHook_String)
                .tagDestructHook(MUIV_List_DestructHook_String)
                .tagCompareHook(MUIV_List_CompareHook_String)
                .tagFrame(MUIV_Frame_ReadList)
                .tagBackground(MUII_ReadListBack)
                .tagCycleChain(1)
                .object(this);
    // No compare hook here: the lines are appended at the bottom and must keep the template's own
    // order.
    preview = MUI::ListBuilder()
                  .tagConstructHook(MUIV_List_ConstructHook_String)
                  .tagDestructHook(MUIV_List_DestructHook_String)
                  .tagFrame(MUIV_Frame_ReadList)
                  .tagFont(MUIV_Font_Fixed)
                  .tagWeight(300)
                  .tagCycleChain(1)
                  .object();
    cancel = makeCancelButton(Text::Labels[254]);
    buttonRow = MUI::GroupBuilder()
                    .tagHoriz(true)
                    .tagChild(left.object())
                    .tagChild(middle.object())
                    .tagChild(cancel)
                    .object();
    // The title comes from the member copy, which is declared before window and so outlives it.
    // All child objects, cancel included, must exist by now because they are handed over in this
    // call.
    window = makeDialogWindow(titleText, id, 600, 800,
                              MUI::GroupBuilder()
                                  .tagChild(this->infoText)
                                  .tagChild(MUI::GroupBuilder()
                                                .tagHoriz(true)
                                                .tagChild(MUI::GroupBuilder()
                                                              .tagChild(filterField)
                                                              .tagChild(names)
                                                              .object())
                                                .tagChild(MUI::BalanceBuilder().object())
                                                .tagChild(preview)
                                                .object())
                                  .tagChild(buttonRow)
                                  .object(),
                              cancel);

    // The names are read once; the filter works on a lowered copy of each.
    std::vector<std::string> texts;
    // Without a collection the window still opens, with an empty list; OnActiveEntry makes the
    // same check before it asks for lines.
    if (templates != nullptr) {
        texts = templates->names;
    }
    for (const std::string& text : texts) {
        items.push_back({text, StringUtils::toLower(text)});
    }
    // Quiet mode holds back redrawing until all names are in, so the list is drawn once instead of
    // per entry.
    names.setQuiet(true);
    names.InsertSorted(texts);
    names.setQuiet(false);

    // Nothing can be taken before a name is highlighted: the buttons wake
    // at the first change of the highlight.
    MUI::Area(middle.object()).setShowMe(!middleLabel.empty());
    MUI::Area(left.object()).setDisabled(true);
    MUI::Area(middle.object()).setDisabled(true);
    // These notifications enable the buttons whatever the new highlight value is, including a
    // change to no highlight. An enabled button therefore does not prove that a name is chosen,
    // and the click handlers check for themselves.
    MUI::Notifier(names, MUIA_List_Active, MCC::everyTime()).to(MUI::Area(left.object())).setDisabled(false, true);
    MUI::Notifier(names, MUIA_List_Active, MCC::everyTime()).to(MUI::Area(middle.object())).setDisabled(false, true);
}

// Rebuilds the list from items instead of hiding rows, so widening the pattern brings names back.
// With the names "Alpha" and "Beta", the pattern "ET" is lowered to "et", is found in "beta" and
// leaves only "Beta", shown in its original spelling.
void SelectListItemWindow::filter(const std::string& pattern)
{
    std::string lowered = StringUtils::toLower(pattern);
    StringUtils::trim(lowered);
    names.setQuiet(true);
    names.Clear();
    for (const Item& item : items) {
        if (lowered.empty() || item.lower.find(lowered) != std::string::npos) {
            names.InsertSingleSorted(item.text);
        }
    }
    names.setQuiet(false);
}

ULONG SelectListItemWindow::OnString()
{
    filter(filterField.getContents());
    return 0;
}

ULONG SelectListItemWindow::OnActiveEntry()
{
    // Without a highlight the preview keeps what it shows.
    if (names.isActiveOff() || templates == nullptr) {
        return 0;
    }
    // The template is looked up by its text, because a row number in the sorted and filtered list
    // says nothing about the place in the collection.
    const std::string name = names.getEntryString(names.getActive());
    preview.setQuiet(true);
    preview.Clear();
    preview.InsertBottom(templates->getLines(name));
    preview.setQuiet(false);
    return 0;
}

// Hands over the choice before closing. Without a highlight the handler is skipped and the click
// only closes the window.
ULONG SelectListItemWindow::OnLeftButtonClick()
{
    if (!names.isActiveOff()) {
        const LONG position = names.getActive();
        // The cast cannot meet a negative value, since the "off" value of MUI was ruled out above.
        // The position counts rows of the list as filtered now, so derived classes must not use it
        // as an index into the full set of names.
        OnLeftItemSelect(static_cast<ULONG>(position), names.getEntryString(position));
    }
    Close();
    return 0;
}

// Follows the same path as the left button, with the same filtered row number, but ends in the
// other handler.
ULONG SelectListItemWindow::OnMiddleButtonClick()
{
    if (!names.isActiveOff()) {
        const LONG position = names.getActive();
        OnMiddleItemSelect(static_cast<ULONG>(position), names.getEntryString(position));
    }
    Close();
    return 0;
}

}  // namespace Components
