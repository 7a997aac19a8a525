#pragma once

#include <exec/types.h>

namespace Components::MCC {

// One changed file of a file list, or a group heading (header set: no
// status column). status holds a Git::FileStatus. The path is kept whole by
// the list beside its copy of the record, however long it is. A list holds
// many of these, each copy with its path: the fields are laid out to leave
// no padding (16 bytes with the pointer).
struct FileListRow {
    const char* path = "";  // relative to the repository, or the heading text
    ULONG status = 0;
    char statusText[2] = {};  // git's status letter of the row
    bool staged = false;  // a staged change
    bool header = false;

    static constexpr auto pooledText() { return &FileListRow::path; }
};

static_assert(sizeof(FileListRow) <= 2 * sizeof(const char*), "a file row stays within two words");

}  // namespace Components::MCC
