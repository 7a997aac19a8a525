/*
 * Builds a dialog around one text field and gives subclasses a default action that merely closes
 * it. A click on the action button arrives at the virtual OnLeftButtonClick, where a subclass can
 * read the field and act on it. The text lives in the field itself, with no second copy kept in
 * the class.
 */
#include "Components/Windows/EnterStringValueWindow.hpp"

#include <libraries/mui.h>

#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/WindowClosers.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

namespace {
constexpr int EnterStringValueCancelLabel = 254;  // "_Cancel"
}

// The initialisers run in the order the members are declared. titleText and placeholderText come
// first because the window and the field keep pointers into them, and the field, the button and
// Cancel must exist before the window takes them into its layout.
EnterStringValueWindow::EnterStringValueWindow(const std::string& title, const std::string& info,
                                               const std::string& label, const std::string& placeholder,
                                               const std::string& buttonLabel)
    : titleText(title),
      placeholderText(placeholder),
      infoText(MUI::TextBuilder().tagContents(info).object()),
      // The field is in the cycle chain and has the keys when the window opens:
      // the window is worked by keys alone (type, Tab to the button, Return).
      value(MUI::StringBuilder()
                .tagFrame(MUIV_Frame_String)
                .tagPlaceholder(placeholderText)
                .tagCycleChain(1)
                .object()),
      action(buttonLabel, *this),
      cancel(MUI::MakeObject::SimpleButton(Text::Labels[EnterStringValueCancelLabel])),
      window(MUI::WindowBuilder()
                 .tagTitle(titleText)
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::EnterStringValue)
                 .tagWidth(400)
                 .tagAltWidth(800)
                 .tagActiveObject(value.object())
                 .tagRootObject(MUI::GroupBuilder()
                                    .tagChild(infoText)
                                    .tagChild(MUI::GroupBuilder()
                                                  .tagHoriz(true)
                                                  .tagChild(MUI::MakeObject::Label(label))
                                                  .tagChild(value)
                                                  .object())
                                    .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(action.object()).tagChild(cancel).object())
                                    .object())
                 .object())
{
    closeOnRequest(window);
    closeOnRelease(cancel, window);
    // Every opening, not only the first: closing leaves the window without one.
    activateAtOpening(window, value);
}

// Nothing here empties the field on closing, so text typed at one opening is still there at the
// next unless a subclass replaces it with this.
void EnterStringValueWindow::setValue(const std::string& text)
{
    value.setContents(text);
}

// The typed text is not used here. An override that replaces this has to call Close itself if the
// window should go away after the action.
ULONG EnterStringValueWindow::OnLeftButtonClick()
{
    Close();
    return 0;
}

}  // namespace Components
