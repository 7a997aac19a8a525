#include "Components/MCC/ContentListBuilder.hpp"

#include <string>

#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ContentRowStore.hpp"
#include "Components/MCC/Notifications.hpp"
#include "MUI/MCC/Identifiers.hpp"

namespace Components::MCC {

namespace {

constexpr const char* Signature = "IPTR Components::MCC::ContentListClass::dispatcher(IClass*, Object*, Msg)";

// The number columns point into one copy of the row, the text column into
// the list's own text or, for a kept line, into one text made for the
// display; the title row shows them emptied.
ContentListRow shown;
std::string shownLine;
char empty[] = "";

void display(const void* stored, char** array)
{
    if (stored == nullptr) {
        shown = ContentListRow{};
    } else {
        ContentRowStore::unpack(stored, shown);
    }
    array[0] = shown.oldNumber;
    array[1] = shown.newNumber;
    if (shown.line.data() != nullptr) {
        shownLine = ContentRowStore::showText({shown.text, shown.line, shown.kept, shown.highlight});
        array[2] = shownLine.data();
        return;
    }
    array[2] = shown.text != nullptr ? const_cast<char*>(shown.text) : empty;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ContentRowStore::dispatch<ContentListRow>(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

ContentListBuilder::ContentListBuilder() : ListBuilderTemplate(MUI::List::className, "ContentList") {}

ActionRoot<MUI::List> ContentListBuilder::object(ActionDispatcherRoot* dispatcher)
{
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    return created;
}

}  // namespace Components::MCC
