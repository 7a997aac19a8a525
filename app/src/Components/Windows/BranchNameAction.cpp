/*
 * Checks the name typed in a dialog, runs the given branch operation on it and then closes the
 * dialog.
 */
#include "Components/Windows/BranchNameAction.hpp"

#include "AOS/StringUtils.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/Windows/EnterStringValueWindow.hpp"
#include "Core/EventBus.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {
constexpr int EmptyName = 11;  // "Empty name!"
}

void runBranchNameAction(EnterStringValueWindow& window,
                         const std::function<void(const Repository&, const std::string&)>& operation)
{
    const std::string name = window.valueString().getContents();
    if (StringUtils::isEmpty(name)) {
        messageRequest(window, Text::Errors[EmptyName]);
        return;
    }
    const Repository* repository = window.actingRepository();
    if (repository == nullptr) {
        return;
    }
    // The event comes last, so subscribers that read the branches again find the change made. If
    // the operation throws, the window stays open and nothing is published.
    operation(*repository, name);
    window.Close();
    EventBus::instance().publish(EventId::BranchesChanged);
}

}  // namespace Components
