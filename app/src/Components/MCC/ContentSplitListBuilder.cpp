#include "Components/MCC/ContentSplitListBuilder.hpp"

#include <string>

#include "Components/MCC/ContentRowStore.hpp"
#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ContentSplitListClass::dispatcher(IClass*, Object*, Msg)";

// The number column points into one copy of the row, the text column into
// the list's own text or, for a kept line, into one text made for the
// display; the title row shows them emptied.
ContentSplitListRow shown;
std::string shownLine;
char empty[] = "";

void display(const void* stored, char** array)
{
    if (stored == nullptr) {
        shown = ContentSplitListRow{};
    } else {
        ContentRowStore::unpack(stored, shown);
    }
    array[0] = shown.number;
    if (shown.line.data() != nullptr) {
        shownLine = ContentRowStore::showText({shown.text, shown.line, shown.kept, shown.highlight});
        array[1] = shownLine.data();
        return;
    }
    array[1] = shown.text != nullptr ? const_cast<char*>(shown.text) : empty;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ContentRowStore::dispatch<ContentSplitListRow>(Signature, cl, obj, msg, display);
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
