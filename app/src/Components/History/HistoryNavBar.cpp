/*
 * Shows a repository's log in pages, reading more commits as the list is scrolled or grows. reload
 * starts again from the first page, while loadNextPage and fillVisibleHeight go on from
 * loadedCount through readNextPage. Two MUI notifications drive the paging: one on the top pixel,
 * for scrolling, and one on the visible rows, for a list that is shown or resized. allLoaded ends
 * the reading, and reloading keeps the notifications that a reload itself sets off from reading a
 * page in the middle of it.
 */
#include "Components/History/HistoryNavBar.hpp"

#include <string>
#include <vector>

#include <libraries/mui.h>

#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/HistoryListBuilder.hpp"
#include "Components/MCC/HistoryListRow.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Windows/StaticHook.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/FailureReport.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListQuietScope.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"

namespace {

constexpr const char* CheckSliderSignature = "void CheckSlider(Hook*, Object*, void**)";
constexpr const char* CheckRowsFitSignature = "void CheckRowsFit(Hook*, Object*, void**)";

// Marks a running reload, however it ends.
class ReloadingScope {
public:
    // reload leaves its block at several points and may also throw; the destructor lowers the flag
    // in each case, without which no further page would ever be read.
    explicit ReloadingScope(bool& flag) : flag(flag) { flag = true; }
    ~ReloadingScope() { flag = false; }
    ReloadingScope(const ReloadingScope&) = delete;
    ReloadingScope& operator=(const ReloadingScope&) = delete;

private:
    bool& flag;
};

// Adds below the rows already there, so a later page continues the list in the order git gave.
void fillRows(MUI::List& list, const std::vector<Git::Log>& logs)
{
    for (const auto& log : logs) {
        Components::MCC::HistoryListRow row;
        Components::MCC::copyField(row.hash, log.hash);
        Components::MCC::copyField(row.shortHash, log.shortHash);
        Components::MCC::copyField(row.date, log.date);
        Components::MCC::copyField(row.author, log.author);
        Components::MCC::copyField(row.comment, log.comment);
        list.InsertSingleBottom(&row);
    }
}

}  // namespace

void CheckSlider(Hook* /*hook*/, Object* /*object*/, void** message)
{
    // MUI calls the hook, and an exception must not unwind through its code, so everything is
    // caught and reported here.
    try {
        // The slots follow the arguments of CallHook in the constructor: the new top pixel, the
        // bar itself, the list object. A change there has to be made here too.
        const auto top = static_cast<LONG>(reinterpret_cast<IPTR>(message[0]));
        auto* navBar = static_cast<Components::HistoryNavBar*>(message[1]);
        const MUI::List list(static_cast<Object*>(message[2]));
        // True when the last pixel is in view: with 1000 pixels in total and 300 visible, that is
        // a top of 700.
        if (list.getTotalPixel() - list.getVisiblePixel() == top) {
            navBar->loadNextPage(true);
        }
    } catch (...) {
        reportFailure(CheckSliderSignature);
    }
}

void CheckRowsFit(Hook* /*hook*/, Object* /*object*/, void** message)
{
    try {
        static_cast<Components::HistoryNavBar*>(message[0])->fillVisibleHeight();
    } catch (...) {
        reportFailure(CheckRowsFitSignature);
    }
}

namespace Components {

HistoryNavBar::HistoryNavBar(HistoryView& view)
    : view(&view),
      list(MCC::HistoryListBuilder()
               .tagCycleChain(1)
               .tagFrame(MUIV_Frame_ReadList)
               .tagBackground(MUII_ReadListBack)
               .tagFont(MUIV_Font_List)
               .tagAutoLineHeight(true)
               .object(this)),
      pages(MUI::GroupBuilder()
                .tagPageMode(true)
                .tagChild(MUI::GroupBuilder()
                              .tagFrame(MUIV_Frame_ReadList)
                              .tagBackground(MUII_ReadListBack)
                              .tagChild(MUI::MakeObject::HVSpace())
                              .tagChild(MUI::MakeObject::Label(Text::Messages[34]))
                              .tagChild(MUI::MakeObject::HVSpace())
                              .object())
                .tagChild(MUI::GroupBuilder().tagChild(list).object())
                .object())
{
    // MUIV_TriggerValue is replaced by the new top pixel at each change, and so reaches
    // CheckSlider as the first slot.
    MUI::Notifier(list, MUIA_List_TopPixel, MCC::everyTime())
        .to(list)
        .CallHook(&staticHook<CheckSlider>(), MUIV_TriggerValue, this, list.object());
    MUI::Notifier(list, MUIA_List_Visible, MCC::everyTime()).to(list).CallHook(&staticHook<CheckRowsFit>(), this);
    EventBus::instance().subscribe(EventId::Committed, static_cast<EventHandler*>(this));
    EventBus::instance().subscribe(EventId::Refresh, static_cast<EventHandler*>(this));
}

void HistoryNavBar::onEvent(int)
{
    reload(true);
}

void HistoryNavBar::reload(bool quiet)
{
    {
        // Emptying the list moves its top to 0; where the list shows no row
        // (a hidden tab) that reads as "scrolled to the end" and would
        // append a first page inside this reload.
        const ReloadingScope reloadingScope(reloading);
        allLoaded = false;
        loadedCount = 0;
        MUI::ListQuietScope quietScope(list, quiet);
        list.Clear();
        // The commit on display belongs to the rows just removed.
        view->clear();
        const Repository* current = RepositoryManagerCore::instance().current();
        // allLoaded stays false here, but with loadedCount at 0 fillVisibleHeight leaves the list
        // alone until the next reload.
        if (current == nullptr) {
            pages.ShowFirstPage();
            return;
        }
        const Page page = readPage(*current);
        if (page.logs.empty()) {
            allLoaded = true;
            pages.ShowFirstPage();
            return;
        }
        appendPage(page);
        pages.ShowLastPage();
    }
    // Comes after the block because readNextPage refuses to work while reloading is set; inside
    // it, a first page shorter than the list would not be topped up.
    fillVisibleHeight();
}

// Returns true when the state moved on, either by new rows or by finding the end, and false when
// nothing was read. fillVisibleHeight needs the difference to know when to stop.
bool HistoryNavBar::readNextPage(bool quiet)
{
    if (allLoaded || reloading) {
        return false;
    }
    const Repository* current = RepositoryManagerCore::instance().current();
    if (current == nullptr) {
        return false;
    }
    const Page page = readPage(*current);
    if (page.logs.empty()) {
        allLoaded = true;
        return true;
    }
    MUI::ListQuietScope quietScope(list, quiet);
    appendPage(page);
    return true;
}

HistoryNavBar::Page HistoryNavBar::readPage(const Repository& repository) const
{
    // The settings of this moment: a changed batch size or date format
    // applies from the next page on.
    const SettingsManagerCore& settings = SettingsManagerCore::instance();
    const ULONG batchSize = settings.logBatchSize;
    const std::string dateFormat = settings.logDateFormat;
    // loadedCount is where the page starts: with 100 rows loaded and a batch of 50, git is asked
    // for 50 commits after the first 100. The batch size travels with the page, so appendPage
    // compares against what was really asked for, even if the setting changes.
    return {Git::ServiceManager().getLog(repository, dateFormat, batchSize, loadedCount), batchSize};
}

void HistoryNavBar::appendPage(const Page& page)
{
    fillRows(list, page.logs);
    const auto count = static_cast<ULONG>(page.logs.size());
    loadedCount += count;
    // A short page is the last one: 30 commits for a batch of 50 completes the list. Exactly 50
    // leaves it open, and the next read then comes back empty and sets the flag.
    if (page.batchSize > count) {
        allLoaded = true;
    }
}

void HistoryNavBar::loadNextPage(bool quiet)
{
    // One page may still end inside the visible area, so the height is checked again after it.
    if (readNextPage(quiet)) {
        fillVisibleHeight();
    }
}

void HistoryNavBar::fillVisibleHeight()
{
    // Only a list that a reload filled is topped up: an empty one has not
    // been loaded yet (its first page comes with the next reload). Each
    // round adds rows or completes the list, so the loop ends.
    while (!allLoaded && loadedCount > 0 && RepositoryManagerCore::instance().current() != nullptr) {
        const LONG visible = list.getVisiblePixel();
        // A list that is not shown has no visible height and is left for later. Otherwise reading
        // goes on only while the end is in view: 1000 pixels, 300 visible and a top of 650 stop
        // it, while a list of 200 pixels in the same space gets another page.
        if (visible <= 0 || list.getTotalPixel() - visible > list.getTopPixel()) {
            return;
        }
        // Nothing was read, so another round would find the same state and loop for ever.
        if (!readNextPage(true)) {
            return;
        }
    }
}

ULONG HistoryNavBar::OnActiveEntry()
{
    const LONG active = list.getActive();
    // The list also reports the loss of its active entry, for example when it is emptied; the view
    // is then left as it is.
    if (active == MUIV_List_Active_Off) {
        return 0;
    }
    const auto* row = static_cast<const MCC::HistoryListRow*>(list.GetEntry(active));
    if (row != nullptr) {
        view->showCommit(*row);
    }
    return 0;
}

}  // namespace Components
