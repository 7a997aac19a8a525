/*
 * Builds the controls common to the stash windows and wires them with MUI notifications. The
 * constructor makes the name row, name field and buttons; a concrete window places them in its own
 * group and passes that to makeWindow, which adds the ways to close it. When the stash is made,
 * message gives the name to use.
 */
#include "Components/Stash/StashWindowBase.hpp"

#include <libraries/mui.h>

#include "AOS/StringUtils.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

namespace {
constexpr LONG StashWindowBaseStringFrame = 4;
}

StashWindowBase::StashWindowBase()
    : nameCheckBox(MUI::MakeObject::Checkmark()),
      nameString(MUI::StringBuilder()
                     .tagCycleChain(1)
                     .tagDisabled(true)
                     .tagFrame(StashWindowBaseStringFrame)
                     .tagPlaceholder(Text::Placeholders[8])
                     .object()),
      nameRow(MUI::GroupBuilder()
                  .tagHoriz(true)
                  .tagChild(nameCheckBox)
                  .tagChild(MUI::MakeObject::Label(Text::Labels[27]))
                  .tagChild(MUI::MakeObject::HVSpace())
                  .object()),
      stashButton(Text::Labels[28], *this),
      cancelButton(MUI::MakeObject::SimpleButton(Text::Labels[254])),
      buttonRow(MUI::GroupBuilder().tagHoriz(true).tagChild(stashButton.object()).tagChild(cancelButton).object())
{
    // The field starts disabled, matching a box that is not ticked. Each notification covers one
    // state of the box, so both are needed to switch the field on and off again.
    MUI::Notifier(nameCheckBox, MUIA_Selected, AOS::ValueObject(true)).to(MUI::Area(nameString)).setDisabled(false, true);
    MUI::Notifier(nameCheckBox, MUIA_Selected, AOS::ValueObject(false)).to(MUI::Area(nameString)).setDisabled(true, true);
}

std::string StashWindowBase::message() const
{
    // Unticking the box disables the field but leaves its text, so the box decides. Ticked with "
    // wip " this gives "wip"; ticked with blanks alone, or unticked, it gives an empty string.
    std::string text = nameCheckBox.getSelected() ? nameString.getContents() : std::string();
    StringUtils::trim(text);
    return text;
}

// Needs the cancel button to exist already, which holds in a derived constructor because the base
// is built first.
MUI::Window StashWindowBase::makeWindow(const std::string& title, const AOS::Identifier& id, Object* rootGroup) const
{
    // The alternate width is the one the window takes when zoomed.
    MUI::Window window = MUI::WindowBuilder()
                             .tagTitle(title)
                             .tagScreenTitle(AppIdentity::ScreenTitle)
                             .tagID(id)
                             .tagWidth(600)
                             .tagAltWidth(800)
                             .tagRootObject(rootGroup)
                             .object();
    MUI::Notifier(window, MUIA_Window_CloseRequest, AOS::ValueObject(true)).to(window).setOpen(false, true);
    // MUIA_Pressed turns false when the button is released, so the window closes at the end of the
    // click.
    MUI::Notifier(cancelButton, MUIA_Pressed, AOS::ValueObject(false)).to(window).setOpen(false, true);
    return window;
}

}  // namespace Components
