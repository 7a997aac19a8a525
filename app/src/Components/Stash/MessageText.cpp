/*
 * Builds the message line of a stash tab, disabled from the start because no stash is shown yet.
 */
#include "Components/Stash/MessageText.hpp"

#include "Core/Text.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components::Stash {

namespace {
constexpr LONG MessageTextTextFrame = 3;
}

MUI::Text makeMessageText()
{
    return MUI::TextBuilder().tagFrame(MessageTextTextFrame).tagDisabled(true).tagShortHelp(Text::Tooltips[6]).object();
}

}  // namespace Components::Stash
