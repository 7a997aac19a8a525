#pragma once

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One line of the unified diff display. The number columns may carry
// alignment and colour escapes and are empty where the side has no line.
struct ContentListRow {
    char newNumber[32] = {};
    char oldNumber[32] = {};
    char text[256] = {};
};

}  // namespace Components::MCC
