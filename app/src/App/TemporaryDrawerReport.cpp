/*
 * Probes T: with a lock and, when none is granted, composes one text and sends it to standard
 * error, the output log and a requester.
 */
#include "App/TemporaryDrawerReport.hpp"

#include <iostream>
#include <string>

#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Core/EventBus.hpp"

void reportTemporaryDrawer(const Components::AbstractRoot& component)
{
    // The lock serves only as the test; nothing is read through it.
    const AOS::Dos::LockScope lock("T:", false);
    if (lock.lock != 0) {
        return;
    }
    const std::string text = "The temporary drawer T: could not be made: " + AOS::Dos::Library::LastFailureText() +
                             "\nDiffs, commits and repositories at a path with \":\" do not work until it can be.";
    std::cerr << text << std::endl;
    EventBus::instance().publish(EventId::LogError, StringEventArgument(text, true));
    messageRequest(component, text);
}
