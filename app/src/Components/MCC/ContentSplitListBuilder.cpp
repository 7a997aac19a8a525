#include "Components/MCC/ContentSplitListBuilder.hpp"

#include <cstring>
#include <string>

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ListClass.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ContentSplitListClass::dispatcher(IClass*, Object*, Msg)";

// The number column points into one copy of the row, the text column into
// the list's own text; the title row shows them emptied.
ContentSplitListRow shown;
char empty[] = "";

template <std::size_t N>
void copyTerminated(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
    to[N - 1] = '\0';
}

void display(const ContentSplitListRow* row, char** array)
{
    if (row == nullptr) {
        shown = ContentSplitListRow{};
    } else {
        copyTerminated(shown.number, row->number);
    }
    array[0] = shown.number;
    array[1] = row != nullptr && row->text != nullptr ? const_cast<char*>(row->text) : empty;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<ContentSplitListRow>::dispatch(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ContentSplitListBuilder::ContentSplitListBuilder() : ListBuilderTemplate(MUI::List::className, "ContentSplitList") {}

ActionRoot<MUI::List> ContentSplitListBuilder::object(ActionDispatcherRoot* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    return created;
}

}  // namespace Components::MCC
