#pragma once

#include "Components/MCC/FieldText.hpp"
#include "Core/Repository.hpp"

namespace Components::MCC {

// One repository of the repository list. The repository is the list's own
// entry, not owned: the repository list must keep it while the row exists.
struct RepositoryListRow {
    const Repository* repository = nullptr;
    char name[64] = {};
    char path[256] = {};  // with a path separator at its end
};

}  // namespace Components::MCC
