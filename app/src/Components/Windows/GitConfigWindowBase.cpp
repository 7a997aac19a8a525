#include "Components/Windows/GitConfigWindowBase.hpp"

#include <libraries/mui.h>

#include "AOS/StringUtils.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/StringBuilder.hpp"

namespace Components {

namespace {

MUI::String configField(const std::string& placeholder)
{
    return MUI::StringBuilder().tagCycleChain(1).tagFrame(MUIV_Frame_String).tagPlaceholder(placeholder).object();
}

}  // namespace

GitConfigWindowBase::GitConfigWindowBase()
    : nameField(configField(Text::Placeholders[13])),
      emailField(configField(Text::Placeholders[14])),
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
      cancel(MUI::MakeObject::SimpleButton(Text::Labels[254])),
      buttonRow(MUI::GroupBuilder().tagHoriz(true).tagChild(save.object()).tagChild(cancel).object())
{
    cancel.setCycleChain(1);
}

std::string GitConfigWindowBase::trimmed(const MUI::String& field)
{
    std::string text = field.getContents();
    return StringUtils::trim(text);
}

}  // namespace Components
