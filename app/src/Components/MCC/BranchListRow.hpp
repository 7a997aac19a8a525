#pragma once

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One git branch of a branch list. Text fields are filled with copyField.
struct BranchListRow {
    char name[256] = {};
    bool current = false;  // the working tree's branch
    bool remote = false;   // a remote-tracking branch
};

}  // namespace Components::MCC
