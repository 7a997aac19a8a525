#pragma once

#include <optional>
#include <string>
#include <vector>

#include <exec/types.h>

#include "Components/MCC/FileListRow.hpp"
#include "Git/FileStatus.hpp"
#include "MUI/List.hpp"

namespace Components {

// The rows of the changed-files list together with each row's whole path.
// A row's path field holds at most 255 bytes; the path kept beside it (the
// list is neither sorted nor dragged, so the position finds it) is the one
// every event and action uses.
class ChangedFiles {
public:
    struct Entry {
        std::string path;  // the whole path, or the heading text
        bool staged = false;
        ULONG status = 0;  // a Git::FileStatus
        bool header = false;
    };

    // The list is not owned.
    explicit ChangedFiles(const MUI::List& list) : list(list) {}

    const MUI::List& fileList() const { return list; }

    void clear();
    // Rows are gathered and reach the list in one insertion with flush().
    void addHeader(const std::string& title);
    // letter: git's status letter for this row.
    void addFile(const std::string& path, char letter, bool staged, Git::FileStatus status);
    void flush();

    LONG size() const { return list.getEntries(); }
    std::optional<Entry> entry(LONG position) const;
    // The marked rows (or the active one) that are no headings, in list order.
    std::vector<Entry> selected() const;
    // The paths of the selected rows of one group, in list order.
    std::vector<std::string> selectedPaths(bool staged) const;
    // Every row that is no heading, in list order.
    std::vector<Entry> all() const;

private:
    MUI::List list;
    std::vector<std::string> paths;
    std::vector<MCC::FileListRow> pending;
};

}  // namespace Components
