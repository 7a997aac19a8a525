#pragma once

#include <vector>

#include <intuition/classusr.h>
#include <utility/hooks.h>

#include "Components/History/HistoryView.hpp"
#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnActiveEntryDispatcher.hpp"
#include "Components/Root.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/Repository.hpp"
#include "Git/Log.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"

// The history lists' scroll hook: message words are the new TopPixel, the
// Components::HistoryNavBar and the list. Scrolled to the very end, the
// next page is loaded.
void CheckSlider(Hook* hook, Object* object, void** message);
// The history lists' hook for a changed visible height: message word is the
// Components::HistoryNavBar.
void CheckRowsFit(Hook* hook, Object* object, void** message);

namespace Components {

// The left side bar's "History" tab: the commits of the current
// repository's checked-out history, newest first, read in pages of
// logBatchSize commits; the next page is read when the list is scrolled to
// its end (or while the rows do not fill the list). Reloads on Committed and
// Refresh, which also empties the history page; choosing a commit shows it
// there.
class HistoryNavBar : public Root<MUI::Group>, public MCC::OnActiveEntryDispatcher, public EventHandler {
public:
    // The history page is not owned and outlives the list.
    explicit HistoryNavBar(HistoryView& view);

    const MUI::Group& root() const override { return pages; }

    ULONG OnActiveEntry() override;
    // Any subscribed id: reload, quiet.
    void onEvent(int eventId) override;

    // Empties the list and the history page and reads the first page.
    void reload(bool quiet);
    // Appends the next page unless the list is complete.
    void loadNextPage(bool quiet);
    // While the list holds rows, is open and its last row is visible
    // without scrolling, reads the next page.
    void fillVisibleHeight();

    bool isAllLoaded() const { return allLoaded; }
    ULONG getLoadedCount() const { return loadedCount; }
    HistoryView& page() const { return *view; }
    const MUI::List& getList() const { return list; }

private:
    // One page of the log and the batch size it was asked with.
    struct Page {
        std::vector<Git::Log> logs;
        ULONG batchSize = 0;
    };

    // The page at the loaded count.
    Page readPage(const Repository& repository) const;
    // Inserts the page's rows; a page short of its batch completes the list.
    void appendPage(const Page& page);
    // One page at the loaded count; false when nothing was asked or the
    // list did not change.
    bool readNextPage(bool quiet);

    bool allLoaded = false;
    ULONG loadedCount = 0;
    bool reloading = false;
    HistoryView* view;
    MCC::ActionRoot<MUI::List> list;
    MUI::Group pages;
};

}  // namespace Components
