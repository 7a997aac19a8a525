#include "Components/MCC/ContentListBuilder.hpp"

#include <cstring>
#include <string>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/DispatchAction.hpp"
#include "Components/MCC/InstanceData.hpp"
#include "Components/MCC/ListClass.hpp"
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

template <std::size_t N>
void copyTerminated(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
    to[N - 1] = '\0';
}

void display(const ContentListRow* row, char** array)
{
    if (row == nullptr) {
        shown = ContentListRow{};
    } else {
        copyTerminated(shown.newNumber, row->newNumber);
        copyTerminated(shown.oldNumber, row->oldNumber);
    }
    array[0] = shown.oldNumber;
    array[1] = shown.newNumber;
    if (row != nullptr && row->line != nullptr) {
        // The line's own escapes are shown, not obeyed.
        shownLine = row->text != nullptr ? row->text : "";
        shownLine += literalText(*row->line);
        array[2] = shownLine.data();
        return;
    }
    array[2] = row != nullptr && row->text != nullptr ? const_cast<char*>(row->text) : empty;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<ContentListRow>::dispatch(Signature, cl, obj, msg, display);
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
