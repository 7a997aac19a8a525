/*
 * Builds a list object whose private class draws repository rows and turns button and list
 * notifications into calls on its owner. object() stores the owner in the new object and ties the
 * buttons and the list's own attributes to MCCM_ methods sent to that object. dispatcher() hands
 * the button and cleanup methods to the owner and leaves the rest to ListRows. display() returns
 * pointers into static buffers, so a row's text lasts only until the next row is drawn.
 */
#include "Components/MCC/RepositoryListBuilder.hpp"

#include <string>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ListClass.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"
#include "MUI/Notify/AreaNotifyDestination.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::RepositoryListClass::dispatcher(IClass*, Object*, Msg)";

char nameColumn[128];
char removeColumn[] = "\033r-";
char empty[] = "";

// The name, in pen 8 for the current repository; the second column is the
// remove mark. The title row leaves the second column alone.
void display(const RepositoryListRow* row, char** array)
{
    if (row == nullptr) {
        array[0] = empty;
        return;
    }
    // An octal escape takes at most three digits, so "\0338" is ESC followed by the character 8,
    // not one larger code.
    std::string text = row->repository != nullptr && row->repository->active ? "\0338" : "";
    text += literalText(fieldText(row->name));
    putColumn(nameColumn, sizeof(nameColumn), text);
    array[0] = nameColumn;
    array[1] = removeColumn;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case MCCM_OnAddPressed:
        callDispatcher<RepositoryListDispatcher>(Signature, cl, obj, [](auto& d) { return d.OnAddPressed(); });
        return 0;
    case MCCM_OnRemovePressed:
        callDispatcher<RepositoryListDispatcher>(Signature, cl, obj, [](auto& d) { return d.OnRemovePressed(); });
        return 0;
    case MUIM_Cleanup:
        callDispatcher<RepositoryListDispatcher>(Signature, cl, obj, [](auto& d) { return d.OnCleanup(); });
        return dispatchShared(Signature, cl, obj, msg);
    default:
        return ListRows<RepositoryListRow>::dispatch(Signature, cl, obj, msg, display);
    }
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

RepositoryListBuilder::RepositoryListBuilder() : ListBuilderTemplate(MUI::List::className, "RepositoryList") {}

ActionRoot<MUI::List> RepositoryListBuilder::object(RepositoryListDispatcher* dispatcher, const MUI::Area& addButton,
                                                    const MUI::Area& removeButton)
{
    // Both wrappers are made before create(), so an exception from either leaves no list object
    // behind.
    const MUI::Area add(addButton.object());
    const MUI::Area remove(removeButton.object());
    // The pointer loses its type on the way through the tag, and InstanceData reads it as
    // ActionDispatcherRoot*. That is a virtual base, which may lie at another address, so the
    // conversion has to happen here.
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    notifyMethod(add, MUIA_Pressed, becomesFalse(), created, MCCM_OnAddPressed);
    notifyMethod(remove, MUIA_Pressed, becomesFalse(), created, MCCM_OnRemovePressed);
    // dispatcher() has no case for this method or for the double click; both reach the owner
    // through dispatchShared().
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    MUI::Notifier(created, MUIA_List_Active, everyTime()).to(remove).setDisabled(false, true);
    notifyMethod(created, MUIA_List_DoubleClick, becomesTrue(), created, MCCM_OnDoubleClickEntry);
    return created;
}

}  // namespace Components::MCC
