#pragma once

#include <string>

#include "Core/Repository.hpp"
#include "Git/ServiceManagerCore.hpp"

namespace Components {

class BigButton;

// What the fetch, pull and push buttons share of their click flow: the
// started event, the progress text, the git operation while the application
// sleeps, the end text, or the failure text when git did not succeed (its
// output and errors reach the output log through the git service).
struct RemoteOperation {
    int startedEvent;
    const char* progressText;
    const char* endText;
    const char* failedText;
    bool (Git::ServiceManagerCore::*operation)(const Repository&) const;
};

// How a run of the operation went.
enum class RemoteOutcome { NotRun, Succeeded, Failed };

// Runs the operation on the current repository with the button showing its
// progress. NotRun, with nothing changed, when no repository is current. An
// exception from git leaves after the application woke, with the progress
// text still shown.
RemoteOutcome runRemoteOperation(BigButton& button, const RemoteOperation& operation);

}  // namespace Components
