/*
 * Makes the fields, buttons and groups that the git configuration windows have in common, but no
 * window. A derived class places userGroup, edit and buttonRow in its own layout and wires Cancel.
 */
#include "Components/Windows/GitConfigWindowBase.hpp"

#include <libraries/mui.h>

#include "Components/Windows/PathFields.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"

namespace Components {

// The members are built in declaration order, so the fields exist before userGroup takes them, and
// save and cancel before buttonRow. The labels' column has weight 0 and leaves the spare width to
// the fields. Both action buttons get this object as their click receiver.
GitConfigWindowBase::GitConfigWindowBase()
    : nameField(makePathString(Text::Placeholders[13])),
      emailField(makePathString(Text::Placeholders[14])),
      userGroup(MUI::GroupBuilder()
                    .tagFrame(MUIV_Frame_Group)
                    .tagFrameTitle(Text::Labels[178])
                    .tagBackground(MUII_GroupBack)
                    .tagChild(MUI::GroupBuilder()
                                  .tagHoriz(true)
                                  .tagColumns(2)
                                  .tagChild(MUI::GroupBuilder()
                                                .tagWeight(0)
                                                .tagChild(StringLabel(Text::Labels[179]))
                                                .tagChild(StringLabel(Text::Labels[180]))
                                                .object())
                                  .tagChild(MUI::GroupBuilder().tagChild(nameField).tagChild(emailField).object())
                                  .object())
                    .object()),
      save(Text::Labels[256], *this),
      edit(Text::Labels[193], *this),
      cancel(makeCancelButton(Text::Labels[254])),
      buttonRow(MUI::GroupBuilder().tagHoriz(true).tagChild(save.object()).tagChild(cancel).object())
{
}

}  // namespace Components
