#pragma once

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One line of one side of the split diff display.
struct ContentSplitListRow {
    char number[32] = {};
    char text[256] = {};
};

}  // namespace Components::MCC
