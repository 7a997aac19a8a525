/*
 * Fills a list with the files of one commit and publishes the file that becomes active. fill
 * stores the hash, the paths and the rows together, and OnActiveEntry combines the three again,
 * relying on row i and paths[i] being the same file.
 */
#include "Components/History/HistoryFileListNavBar.hpp"

#include <libraries/mui.h>

#include "Components/MCC/FileListBuilder.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/FileListRow.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListQuietScope.hpp"

namespace Components {

namespace {
// Puts column 1 first, centred and only as wide as its content, with column 0 left-aligned after
// it.
const char* const HistoryFileListNavBarListFormat = "COL=1 PREPARSE \033c MAXWIDTH=-1 BAR,COL=0 PREPARSE \033l";
}  // namespace

HistoryFileListNavBar::HistoryFileListNavBar()
    : list(MCC::FileListBuilder()
               .tagCycleChain(1)
               .tagFrame(MUIV_Frame_ReadList)
               .tagBackground(MUII_ReadListBack)
               .tagFont(MUIV_Font_List)
               .tagFormat(HistoryFileListNavBarListFormat)
               .tagMultiSelect(MUIV_List_MultiSelect_None)
               .object(this)),
      group(MUI::GroupBuilder().tagChild(list).object())
{
}

void HistoryFileListNavBar::fill(const std::string& commitHash, bool quiet)
{
    commit = commitHash;
    MUI::ListQuietScope quietScope(list, quiet);
    // The rows go before the paths, because each row points into a string of paths and would
    // dangle if the strings went first.
    list.Clear();
    paths.clear();
    const auto files = Git::ServiceManager().getDiffTree(RepositoryManagerCore::instance().getCurrent(), commit);
    // The list shows each path from here: every path is in place before the
    // first row points at it.
    paths.reserve(files.size());
    for (const auto& file : files) {
        paths.push_back(file.file);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        MCC::FileListRow row;
        row.path = paths[i].c_str();
        MCC::copyField(row.statusText, files[i].statusText);
        row.status = static_cast<ULONG>(files[i].status);
        list.InsertSingleBottom(&row);
    }
}

ULONG HistoryFileListNavBar::OnActiveEntry()
{
    const LONG active = list.getActive();
    // The lower bound also catches MUI's negative value for no active entry; the upper one guards
    // the index into paths below.
    if (active < 0 || static_cast<std::size_t>(active) >= paths.size()) {
        return 0;
    }
    const auto* row = static_cast<const MCC::FileListRow*>(list.GetEntry(active));
    if (row == nullptr) {
        return 0;
    }
    // The path comes from paths and the status from the row; rows are only added at the bottom, in
    // the order of paths, so one index fits both.
    EventBus::instance().publish(EventId::LogFileSelected,
                                 GitLogFileEventArgument(paths[static_cast<std::size_t>(active)], row->status, commit));
    return 0;
}

}  // namespace Components
