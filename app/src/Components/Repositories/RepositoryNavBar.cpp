/*
 * Shows RepositoryManagerCore's entries in a list and turns button presses, menu choices and bus
 * events into changes to that manager. Rows come from fill on AppStarted and from RepositoryAdded,
 * and each holds a pointer to the manager's entry, so list and manager must be kept in step. An
 * add command ends in openWindow, whether it comes from the pop-up or as a return id on the bus.
 * Switching and removing start from the active row and change the manager before
 * CurrentRepositoryChanged goes out, so subscribers read the new state. A dragged order stays in
 * the list until OnCleanup hands it back.
 */
#include "Components/Repositories/RepositoryNavBar.hpp"

#include "AOS/Dos/LockScope.hpp"
#include "AOS/FileUtils.hpp"
#include "AOS/SafeFormat.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/MCC/RepositoryListBuilder.hpp"
#include "Components/MCC/RepositoryListRow.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowRegistry.hpp"
#include "Components/Windows/RepositoryListing.hpp"
#include "Core/EventBus.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/MenuBuilder.hpp"
#include "MUI/MenustripBuilder.hpp"
#include "MUI/Menuitem.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/Notify/AreaNotifyDestination.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

constexpr LONG RepositoryNavBarReadListFrame = MUIV_Frame_ReadList;
constexpr LONG RepositoryNavBarReadListBack = MUII_ReadListBack;
constexpr LONG RepositoryNavBarListFont = MUIV_Font_List;
constexpr LONG TextFrame = MUIV_Frame_Text;
// The comma separates two columns: the first is followed by a vertical bar, the second is
// right-aligned by its \033r.
const char* const RepositoryNavBarListFormat = "MAXWIDTH=100 BAR,PREPARSE \033r";

// Each command carries its MenuItem value, which is what openWindow compares. The values need not
// follow the order on screen: CreateNew is the second item but has the value 3.
MUI::Menustrip buildStrip()
{
    using Item = RepositoryNavBar::MenuItem;
    return MUI::MenustripBuilder()
        .tagChild(MUI::MenuBuilder()
                      .tagChild(MUI::Menuitem::Item(Text::Labels[5], Item::AddLocal))
                      .tagChild(MUI::Menuitem::Item(Text::Labels[6], Item::CreateNew))
                      .tagChild(MUI::Menuitem::Item(Text::Labels[7], Item::Clone))
                      .tagChild(MUI::Menuitem::Separator())
                      .tagChild(MUI::Menuitem::Item(Text::Labels[8], Item::Scan))
                      .object())
        .object();
}

// The row's repository, or null for no row.
const Repository* repositoryAt(const MUI::List& list, LONG position)
{
    // MUIV_List_Active_Off is -1, and GetEntry takes -1 to mean the active entry, so a negative
    // position must not reach it.
    if (position < 0) {
        return nullptr;
    }
    const auto* row = static_cast<const MCC::RepositoryListRow*>(list.GetEntry(position));
    return row == nullptr ? nullptr : row->repository;
}

}  // namespace

// The members are built in declaration order: both buttons exist before the list's builder
// receives them, and the group comes after all its children. The menu strip is not a child of the
// group, so its object is held by a scope of its own.
RepositoryNavBar::RepositoryNavBar()
    : addButton(MUI::MakeObject::SimpleButton(Text::Labels[55])),
      removeButton(MUI::MakeObject::SimpleButton(Text::Labels[56])),
      list(MCC::RepositoryListBuilder()
               .tagCycleChain(1)
               .tagFrame(RepositoryNavBarReadListFrame)
               .tagBackground(RepositoryNavBarReadListBack)
               .tagFont(RepositoryNavBarListFont)
               .tagFormat(RepositoryNavBarListFormat)
               .tagDragType(MUIV_List_DragType_Immediate)
               .tagDragSortable(true)
               .object(this, addButton, removeButton)),
      pathText(MUI::TextBuilder().tagFrame(TextFrame).tagSetMin(false).object()),
      switchButton(this),
      group(MUI::GroupBuilder()
                .tagChild(MUI::GroupBuilder().tagHoriz(true).tagChild(addButton).tagChild(removeButton).object())
                .tagChild(list)
                .tagChild(pathText)
                .tagChild(switchButton.object())
                .object()),
      menustrip(buildStrip()),
      menustripScope(menustrip.object())
{
    addButton.setShortHelp(Text::Tooltips[7]);
    removeButton.setShortHelp(Text::Tooltips[8]);
    const MUI::Area switchArea(switchButton.object());
    // These undo the disabling done in fill once the active row changes. The notification also
    // fires when the list goes to no active row, so an enabled switch button does not prove that
    // there is one; switchToActive tests for it.
    MUI::Notifier(list, MUIA_List_Active, MCC::everyTime()).to(switchArea).setDisabled(false, true);
    MUI::Notifier(list, MUIA_List_Active, MCC::everyTime()).to(pathText).setDisabled(false, true);

    EventBus& bus = EventBus::instance();
    for (const int eventId : {EventId::AppStarted, ReturnId::AddLocalRepository, ReturnId::CreateNewRepository,
                              ReturnId::CloneRepository}) {
        // The cast picks the interface through which the event arrives: these ids reach onEvent,
        // while RepositoryAdded below reaches onRepositoryEvent with the repository as its
        // argument.
        bus.subscribe(eventId, static_cast<EventHandler*>(this));
    }
    bus.subscribe(EventId::RepositoryAdded, static_cast<RepositoryEventHandler*>(this));
    bus.subscribe(ReturnId::ScanForLocalRepositories, static_cast<EventHandler*>(this));
}

ULONG RepositoryNavBar::OnActiveEntry()
{
    const LONG active = list.getActive();
    if (active == MUIV_List_Active_Off) {
        pathText.setContents("");
        return 0;
    }
    const auto* row = static_cast<const MCC::RepositoryListRow*>(list.GetEntry(active));
    // This shows the row's field, which may hold only part of a long path; switchToActive takes
    // the path from the repository itself.
    pathText.setContents(row == nullptr ? std::string() : literalText(MCC::fieldText(row->path)));
    return 0;
}

ULONG RepositoryNavBar::OnDoubleClickEntry()
{
    switchToActive();
    return 0;
}

ULONG RepositoryNavBar::OnAddPressed()
{
    // The menu opens at the button's lower left corner: with a top edge of 40 and a height of 14,
    // it appears at 54. Popup returns 0 when nothing is chosen, which matches no MenuItem, as
    // those start at 1.
    const ULONG chosen = menustrip.Popup(addButton.object(), 0, addButton.getLeftEdge(),
                                         addButton.getTopEdge() + addButton.getHeight());
    openWindow(chosen);
    return 0;
}

void RepositoryNavBar::openWindow(ULONG item)
{
    WindowRegistry& registry = WindowRegistry::instance();
    if (item == AddLocal) {
        registry.addLocalRepository.Open();
    } else if (item == CreateNew) {
        registry.createNewRepository.Open();
    } else if (item == Clone) {
        registry.cloneRepository.Open();
    } else if (item == Scan) {
        registry.scanForLocalRepositories.Open();
    }
}

void RepositoryNavBar::switchToActive()
{
    const LONG active = list.getActive();
    if (active == MUIV_List_Active_Off) {
        return;
    }
    const Repository* repository = repositoryAt(list, active);
    if (repository == nullptr) {
        return;
    }
    // The whole path: the row's field may hold only part of it.
    const std::string path = FileUtils::addPathSeparator(repository->path);
    // Tries to lock and examine the directory until it succeeds or the user gives up. Answer 1
    // tries again, for instance after a disk was inserted; answer 2 goes on to removal; anything
    // else leaves the current repository as it was.
    while (true) {
        {
            // The inner block ends the lock's scope before the requester opens, so no lock is held
            // while the user decides.
            const AOS::Dos::LockScope lock(path, false);
            if (lock.lock != 0 && lock.examined) {
                break;
            }
        }
        const int answer = choiceRequest(*this, Text::Labels[49],
                                         safeFormat(Text::Errors[17], literalText(repository->name), literalText(path)), Text::Labels[258]);
        if (answer == 1) {
            continue;
        }
        if (answer == 2) {
            // Removal reads the active row afresh and asks for its own confirmation, so this
            // answer alone deletes nothing.
            OnRemovePressed();
        }
        return;
    }
    // The manager changes first, because subscribers such as RepositoryBinding ask it for the
    // current repository while handling the event.
    RepositoryManagerCore::instance().setCurrent(repository);
    EventBus::instance().publish(EventId::CurrentRepositoryChanged);
}

ULONG RepositoryNavBar::OnRemovePressed()
{
    const LONG active = list.getActive();
    if (active == MUIV_List_Active_Off) {
        return 0;
    }
    const Repository* repository = repositoryAt(list, active);
    const auto* row = static_cast<const MCC::RepositoryListRow*>(list.GetEntry(active));
    if (row == nullptr) {
        return 0;
    }
    // Kept for the texts: the entry goes before the last of them.
    const std::string name(MCC::fieldText(row->name));
    // A row without a repository still gets a path for the question, taken from its field and
    // possibly shortened.
    const std::string path =
        repository != nullptr ? FileUtils::addPathSeparator(repository->path) : std::string(MCC::fieldText(row->path));

    if (choiceRequest(*this, Text::Labels[35], safeFormat(Text::Messages[59], literalText(name), literalText(path)), Text::Labels[246]) == 0) {
        return 0;
    }
    // The row leaves the list before its entry is freed: the list reads the
    // entry whenever it draws the row.
    list.ActiveOff();
    pathText.setContents("");
    removeButton.Disable();
    // Uses the position read at the start, since after ActiveOff the list no longer has an active
    // row to ask for.
    list.Remove(active);
    if (!RepositoryManagerCore::instance().remove(repository)) {
        messageRequest(*this, Text::Errors[4]);
    } else {
        reportListSave(*this);
    }
    EventBus::instance().publish(EventId::LogInfo, StringEventArgument(safeFormat(Text::Messages[60], literalText(name)), true));
    // With another repository still current, nothing changes for the subscribers and no event is
    // sent. It does go out when none was current before the removal either.
    if (RepositoryManagerCore::instance().current() == nullptr) {
        EventBus::instance().publish(EventId::CurrentRepositoryChanged);
    }
    return 0;
}

ULONG RepositoryNavBar::OnCleanup()
{
    // The rows' order, as the user dragged it, mapped onto the manager's own
    // entries.
    const auto entries = RepositoryManagerCore::instance().getAll();
    std::vector<Repository*> order;
    const LONG count = list.getEntries();
    // Rows are matched to entries by address. With entries A, B, C and rows dragged to C, A, B,
    // the result is C, A, B; a row that matches no entry adds nothing.
    for (LONG position = 0; position < count; ++position) {
        const Repository* repository = repositoryAt(list, position);
        for (Repository* entry : entries) {
            if (entry == repository) {
                order.push_back(entry);
                break;
            }
        }
    }
    RepositoryManagerCore::instance().SetOrder(order);
    return 0;
}

void RepositoryNavBar::fill(bool quiet)
{
    // Clearing the list leaves no row to act on, so the controls that need one are disabled until
    // a row becomes active.
    MUI::Area(switchButton.object()).Disable();
    removeButton.Disable();
    pathText.Disable();
    if (quiet) {
        // Quiet holds back redrawing while the rows go in one by one; it must be switched off
        // again below, or the list would not show them.
        list.setQuiet(true);
    }
    list.Clear();
    for (const Repository* repository : RepositoryManagerCore::instance().getAll()) {
        insertRow(*repository);
    }
    if (quiet) {
        list.setQuiet(false);
    }
}

void RepositoryNavBar::insertRow(const Repository& repository)
{
    MCC::RepositoryListRow row;
    // Only the address is kept, so callers must pass the manager's own entry, not a temporary
    // copy; switching, removing and OnCleanup all rely on it.
    row.repository = &repository;
    MCC::copyField(row.name, repository.name);
    MCC::copyField(row.path, FileUtils::addPathSeparator(repository.path));
    list.InsertSingleBottom(&row);
}

void RepositoryNavBar::onEvent(int eventId)
{
    switch (eventId) {
    case EventId::AppStarted:
        // Since fill clears the list first, a repository already inserted through RepositoryAdded
        // does not appear twice.
        fill(true);
        break;
    case ReturnId::AddLocalRepository:
        openWindow(AddLocal);
        break;
    case ReturnId::CreateNewRepository:
        openWindow(CreateNew);
        break;
    case ReturnId::CloneRepository:
        openWindow(Clone);
        break;
    case ReturnId::ScanForLocalRepositories:
        openWindow(Scan);
        break;
    default:
        break;
    }
}

void RepositoryNavBar::onRepositoryEvent(int eventId, const RepositoryEventArgument& argument)
{
    if (eventId == EventId::RepositoryAdded && argument.repository != nullptr) {
        insertRow(*argument.repository);
    }
}

}  // namespace Components
