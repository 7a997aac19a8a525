#pragma once

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One stash entry.
struct StashListRow {
    char id[32] = {};
    char message[256] = {};
};

}  // namespace Components::MCC
