#pragma once

#include <string>

#include "Core/Repository.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

class BigButton;

// What the fetch, pull and push buttons share of their click flow: the
// started event, the progress text, the git operation while the application
// sleeps, the end text. Whether git succeeded is not examined: its output
// and errors reach the output log through the git service.
struct RemoteOperation {
    int startedEvent;
    const char* progressText;
    const char* endText;
    void (Git::ServiceManagerCore::*operation)(const Repository&) const;
};

// Runs the operation on the current repository with the button showing its
// progress. False, with nothing changed, when no repository is current. An
// exception from git leaves after the application woke, with the progress
// text still shown.
bool runRemoteOperation(BigButton& button, const RemoteOperation& operation);

}  // namespace Components
