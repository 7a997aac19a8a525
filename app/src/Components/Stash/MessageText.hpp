#pragma once

#include "MUI/Text.hpp"

namespace Components::Stash {

// The framed, disabled text that shows a stash tab's stash message.
MUI::Text makeMessageText();

}  // namespace Components::Stash
