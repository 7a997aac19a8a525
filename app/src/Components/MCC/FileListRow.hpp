#pragma once

#include <exec/types.h>

namespace Components::MCC {

// One changed file of a file list, or a group heading (header set: no
// status column). status holds a Git::FileStatus. The path is kept whole by
// the list beside its copy of the record, however long it is.
struct FileListRow {
    const char* path = "";  // relative to the repository, or the heading text
    char statusText[4] = {};  // git's status letters
    bool staged = false;  // a staged change
    ULONG status = 0;
    bool header = false;

    static constexpr auto pooledText() { return &FileListRow::path; }
};

}  // namespace Components::MCC
