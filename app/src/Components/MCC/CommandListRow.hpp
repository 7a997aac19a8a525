#pragma once

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One line of git's command listing: a command or a group heading.
struct CommandListRow {
    char name[64] = {};  // the command, or the heading text
    char description[256] = {};  // empty for a heading
    bool group = false;  // a group heading
};

}  // namespace Components::MCC
