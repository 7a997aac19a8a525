#include "Components/MCC/FileListBuilder.hpp"

#include <cstring>
#include <string>

#include "AOS/SafeFormat.hpp"
#include "Git/FileStatus.hpp"

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/FieldText.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ListClass.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::FileListClass::dispatcher(IClass*, Object*, Msg)";

char statusColumn[16];
char empty[] = "";

// The whole path, then the status letters centred in the status's colour; a
// heading has no status column.
void display(const FileListRow* row, char** array)
{
    if (row == nullptr) {
        array[0] = empty;
        array[1] = empty;
        return;
    }
    // A heading is the program's own text; a path is git's, shown from the
    // kept row as it is unless literalText would change it.
    const char* path = row->path != nullptr ? row->path : empty;
    if (row->header || showsLiterally(path)) {
        array[0] = const_cast<char*>(path);
    } else {
        static std::string shownPath;
        shownPath = literalText(path);
        array[0] = shownPath.data();
    }
    if (row->header) {
        statusColumn[0] = '\0';
    } else {
        std::string status = "\033c";
        const std::string colour = Git::fileStatusColor(static_cast<Git::FileStatus>(row->status));
        if (!colour.empty()) {
            status += "\033P[" + colour + "]";
        }
        status += literalText(fieldText(row->statusText));
        putColumn(statusColumn, sizeof(statusColumn), status);
    }
    array[1] = statusColumn;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<FileListRow>::dispatch(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

FileListBuilder::FileListBuilder() : ListBuilderTemplate(MUI::List::className, "FileList") {}

ActionRoot<MUI::List> FileListBuilder::object(FileListDispatcher* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    notifyMethod(created, MUIA_List_DoubleClick, becomesTrue(), created, MCCM_OnDoubleClickEntry);
    return created;
}

}  // namespace Components::MCC
