#include "Components/Stash/MessageText.hpp"

#include "Core/Text.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components::Stash {

namespace {
constexpr LONG TextFrame = 3;
}

MUI::Text makeMessageText()
{
    return MUI::TextBuilder().tagFrame(TextFrame).tagDisabled(true).tagShortHelp(Text::Tooltips[6]).object();
}

}  // namespace Components::Stash
