/*
 * Builds a list whose entries take two lines of one column, formatted afresh from the row at each
 * display call. The dispatcher goes in as a creation tag, and a change of the active entry calls a
 * method on the list itself.
 */
#include "Components/MCC/HistoryListBuilder.hpp"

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

constexpr const char* Signature = "IPTR Components::MCC::HistoryListClass::dispatcher(IClass*, Object*, Msg)";

// The list gets a pointer to this buffer, so it must outlive display; the next row shown
// overwrites it.
char column[128];
char empty[] = "";
constexpr std::size_t SubjectWidth = 50;  // with the bold escape

// The subject in bold (cut with "..." when long), then a second line with
// the author and the date in pen 8.
void display(const HistoryListRow* row, char** array)
{
    if (row == nullptr) {
        array[0] = empty;
        return;
    }
    std::string text = "\033b";
    text += literalText(fieldText(row->comment));
    // The two bytes of the bold escape count too, which leaves 48 for the subject; with the dots
    // the text reaches at most 53 bytes.
    if (text.size() > SubjectWidth) {
        text.resize(utf8CutLength(text, SubjectWidth));
        text += "...";
    }
    text += "\033n\n";
    text += literalText(fieldText(row->author));
    text += " \0338";
    text += literalText(fieldText(row->date));
    putColumn(column, sizeof(column), text);
    array[0] = column;
}

IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
{
    return ListRows<HistoryListRow>::dispatch(Signature, cl, obj, msg, display);
}

// The class's entry as the toolkit calls it.
const void* const Gate = reinterpret_cast<const void*>(&dispatcher);

}  // namespace

HistoryListBuilder::HistoryListBuilder() : ListBuilderTemplate(MUI::List::className, "HistoryList") {}

ActionRoot<MUI::List> HistoryListBuilder::object(OnActiveEntryDispatcher* dispatcher)
{
    // The tag carries a bare address that is read back as ActionDispatcherRoot at creation, so the
    // cast to that base must come first.
    addPointer(MCCA_Dispatcher, static_cast<ActionDispatcherRoot*>(dispatcher));
    ActionRoot<MUI::List> created = create(InstanceDataSize, Gate);
    notifyMethod(created, MUIA_List_Active, everyTime(), created, MCCM_OnActiveEntry);
    return created;
}

}  // namespace Components::MCC
