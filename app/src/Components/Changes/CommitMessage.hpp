#pragma once

#include "Components/Root.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "MUI/Group.hpp"
#include "MUI/String.hpp"

namespace Components {

// The commit message field with its label. An undone commit's message comes
// back into it (EventId::RestoreCommitMessage) only while it is empty.
class CommitMessage : public Root<MUI::Group>, public StringEventHandler {
public:
    CommitMessage();

    const MUI::Group& root() const override { return group; }

    void onStringEvent(int eventId, const StringEventArgument& argument) override;

    std::string text() const { return field.getContents(); }
    void clear();
    const MUI::String& messageField() const { return field; }

private:
    MUI::String field;
    MUI::Group group;
};

}  // namespace Components
