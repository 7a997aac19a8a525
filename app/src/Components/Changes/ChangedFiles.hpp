#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <exec/types.h>

#include "Components/MCC/FileListRow.hpp"
#include "Git/FileStatus.hpp"
#include "Git/StatusFileList.hpp"
#include "MUI/List.hpp"

namespace Components {

// The rows of the changed-files list. The list copies each row's record but
// not its path: the headings' texts and the status whose names the rows show
// are kept here while the rows are listed, until clear(). Rows are gathered
// and handed to the list in batches, the last with flush(), and what was
// gathered goes with the insertions.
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

    // Empties the list, then lets the kept texts go.
    void clear();
    // Room for this many rows gathered (at most a batch), taken once.
    void reserve(std::size_t rows);
    // Keeps the files' text (shared, not copied) for the rows that show
    // their names.
    void keepNames(const Git::StatusFileList& files);
    // Rows are gathered and reach the list a batch at a time, the rest with
    // flush(), which lets the gathered records go.
    void addHeader(const std::string& title);
    // letter: git's status letter for this row. The path is neither copied
    // here nor by the list: it must end with a NUL just after its view and
    // stay where it is while the row is listed, as a name of the files given
    // to keepNames() does.
    void addFile(std::string_view path, char letter, bool staged, Git::FileStatus status);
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
    static constexpr std::size_t BatchRows = 4096;

    void insertPending();

    MUI::List list;
    std::vector<MCC::FileListRow> pending;
    std::deque<std::string> titles;  // the headings' texts, which stay in place
    Git::StatusFileList names;  // the text the file rows' paths lie in
};

}  // namespace Components
