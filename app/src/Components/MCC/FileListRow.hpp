#pragma once

#include <exec/types.h>

namespace Components::MCC {

// One changed file of a file list, or a group heading (header set: no
// status column). status holds a Git::FileStatus. The list copies the
// record alone: the path is not copied but shown from where it lies, so the
// list's owner keeps every path (whole, however long) as long as its row is
// listed. A list of many files then holds each name once, in its owner's
// text (a status's names, say), and 24 bytes a row of its own.
struct FileListRow {
    const char* path = "";  // relative to the repository, or the heading text
    ULONG status = 0;
    char statusText[3] = {};  // git's status letters of the row (one or two)
    bool staged = false;  // a staged change
    bool header = false;
};

static_assert(sizeof(FileListRow) <= 3 * sizeof(const char*), "a file row stays within three words");

}  // namespace Components::MCC
