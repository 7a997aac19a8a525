/*
 * Fills the MUI list with headings and file rows and reads rows back as Entry values that own
 * their text. Rows gather in pending and move to the list in batches. The listed records hold bare
 * pointers into titles and names, so a reload goes clear(), reserve(), keepNames(), the rows, then
 * flush().
 */
#include "Components/Changes/ChangedFiles.hpp"

#include "Components/MCC/FileListRow.hpp"

#include <algorithm>

namespace Components {

// The list is emptied first because its rows point into titles and names; the other way round they
// would point at freed text.
void ChangedFiles::clear()
{
    list.Clear();
    // Swapping with an empty vector gives the memory back, which clear() on the vector need not
    // do.
    std::vector<MCC::FileListRow>().swap(pending);
    titles.clear();
    names = {};
}

void ChangedFiles::reserve(std::size_t rows)
{
    // Capped at one batch: 10000 rows reserve room for 4096, since insertPending() empties pending
    // each time it is full.
    pending.reserve(std::min(pending.size() + rows, BatchRows));
}

void ChangedFiles::keepNames(const Git::StatusFileList& files)
{
    names = files;
}

void ChangedFiles::addHeader(const std::string& title)
{
    MCC::FileListRow row;
    row.header = true;
    // A deque does not move its elements when it grows at the end, so the pointer taken here
    // survives later headings.
    titles.push_back(title);
    row.path = titles.back().c_str();
    pending.push_back(row);
}

void ChangedFiles::addFile(std::string_view path, char letter, bool staged, Git::FileStatus status)
{
    MCC::FileListRow row;
    row.statusText[0] = letter;
    row.staged = staged;
    row.status = static_cast<ULONG>(status);
    row.path = path.data();
    pending.push_back(row);
    if (pending.size() == BatchRows) {
        insertPending();
    }
}

void ChangedFiles::flush()
{
    insertPending();
    // The list holds its copies now: the gathered memory goes back at once,
    // not with the next reload.
    std::vector<MCC::FileListRow>().swap(pending);
}

void ChangedFiles::insertPending()
{
    // The list copies each record; one insertion per batch of rows keeps a
    // reload of many files close to the cost of reading the status, without
    // a second list of them all beside it.
    if (pending.empty()) {
        return;
    }
    std::vector<APTR> entries;
    entries.reserve(pending.size() + 1);
    for (MCC::FileListRow& row : pending) {
        entries.push_back(&row);
    }
    // Insert() is given no count, so the null pointer marks the end of the array.
    entries.push_back(nullptr);
    list.Insert(entries.data());
    pending.clear();
}

std::optional<ChangedFiles::Entry> ChangedFiles::entry(LONG position) const
{
    // MUI reports "no active entry" as a negative number, and its GetEntry takes -1 to mean the
    // active entry, so negative positions stop here.
    if (position < 0) {
        return std::nullopt;
    }
    const auto* row = static_cast<const MCC::FileListRow*>(list.GetEntry(position));
    if (row == nullptr) {
        return std::nullopt;
    }
    Entry entry;
    entry.path = row->path != nullptr ? row->path : "";
    entry.staged = row->staged;
    entry.status = row->status;
    entry.header = row->header;
    return entry;
}

std::vector<ChangedFiles::Entry> ChangedFiles::selected() const
{
    std::vector<Entry> entries;
    for (const LONG position : list.getSelectedPositions()) {
        if (auto found = entry(position); found && !found->header) {
            entries.push_back(std::move(*found));
        }
    }
    return entries;
}

std::vector<std::string> ChangedFiles::selectedPaths(bool staged) const
{
    std::vector<std::string> paths;
    for (const auto& found : selected()) {
        if (found.staged == staged) {
            paths.push_back(found.path);
        }
    }
    return paths;
}

std::vector<ChangedFiles::Entry> ChangedFiles::all() const
{
    std::vector<Entry> entries;
    const LONG count = size();
    for (LONG position = 0; position < count; ++position) {
        if (auto found = entry(position); found && !found->header) {
            entries.push_back(std::move(*found));
        }
    }
    return entries;
}

}  // namespace Components
