/*
 * Builds the labelled, multi-line commit message field and offers a restored message a place in
 * it. CommitButton reads the field and clears it after a commit.
 */
#include "Components/Changes/CommitMessage.hpp"

#include "Core/EventBus.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/StringBuilder.hpp"

namespace Components {

namespace {
constexpr LONG StringFrame = MUIV_Frame_String;
// The list's group in the same column weighs 300, so MUI shares the spare height between the two
// groups at 3 to 1.
constexpr LONG GroupWeight = 100;
}  // namespace

CommitMessage::CommitMessage()
    : field(MUI::StringBuilder()
                .tagCycleChain(1)
                .tagMultiLine(true)
                .tagFrame(StringFrame)
                .tagPlaceholder(Text::Placeholders[2])
                .object()),
      group(MUI::GroupBuilder()
                .tagWeight(GroupWeight)
                .tagChild(MUI::MakeObject::LLabel(Text::Labels[93]))
                .tagChild(field)
                .object())
{
    EventBus::instance().subscribe(EventId::RestoreCommitMessage, static_cast<StringEventHandler*>(this));
}

void CommitMessage::onStringEvent(int /*eventId*/, const StringEventArgument& argument)
{
    // What the user typed is never overwritten, blanks included.
    if (argument.text.empty() || !field.getContents().empty()) {
        return;
    }
    field.setContents(argument.text);
}

// An emptied field can take a restored message again, as onStringEvent() fills it only when empty.
void CommitMessage::clear()
{
    field.setContents("");
}

}  // namespace Components
