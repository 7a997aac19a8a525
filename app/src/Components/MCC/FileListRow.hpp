#pragma once

#include <exec/types.h>

#include "Components/MCC/FieldText.hpp"

namespace Components::MCC {

// One changed file of a file list, or a group heading (header set: no
// status column). status holds a Git::FileStatus.
struct FileListRow {
    char path[256] = {};  // relative to the repository, or the heading text
    char statusText[4] = {};  // git's status letters
    bool staged = false;  // a staged change
    ULONG status = 0;
    bool header = false;
};

}  // namespace Components::MCC
