/*
 * Small factories for the gadgets that path and configuration dialogs are made of, plus a reader
 * for their fields. Each factory returns a finished object that the caller places in its own
 * layout.
 */
#include "Components/Windows/PathFields.hpp"

#include <libraries/mui.h>

#include "AOS/StringUtils.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/PopaslBuilder.hpp"
#include "MUI/StringBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {
constexpr LONG PathFieldsStringFrame = 4;
}

MUI::String makePathString(const std::string& placeholder)
{
    MUI::StringBuilder builder;
    builder.tagFrame(PathFieldsStringFrame).tagCycleChain(1);
    if (!placeholder.empty()) {
        builder.tagPlaceholder(placeholder);
    }
    return builder.object();
}

// The popup takes the field in as its string part, so a layout adds the popup and not the field as
// well.
MUI::Popasl makeDrawerPopup(const MUI::String& field, const std::string& title)
{
    return MUI::PopaslBuilder()
        .tagString(field)
        .tagButton(MUI::MakeObject::PopButton(MUII_PopDrawer))
        .tagTitleText(title)
        .tagDrawersOnly(true)
        .object();
}

MUI::Text makeInfoText(const std::string& initial)
{
    return MUI::TextBuilder().tagFont(MUIV_Font_Tiny).tagContents(initial).object();
}

// Only the returned text is trimmed: a field with " a b " gives "a b" and still shows its outer
// spaces.
std::string trimmedContents(const MUI::String& field)
{
    std::string text = field.getContents();
    return StringUtils::trim(text);
}

MUI::Area makeCancelButton(const std::string& label)
{
    MUI::Area button(MUI::MakeObject::SimpleButton(label));
    button.setCycleChain(1);
    return button;
}

}  // namespace Components
