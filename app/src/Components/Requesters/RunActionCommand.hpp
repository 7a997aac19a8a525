#pragma once

#include <string>

namespace Components {
class AbstractRoot;
}

// Runs a user's action command line (a configured viewer, editor or tool on
// a file) in the directory and reports it in the output log: the line at
// info level, and the text of the half that failed at error level. True
// when the run did not fail. Never throws.
//
// The line runs as given: callers quote every file name they put in it with
// AOS::Dos::quoteArgument, so that a name cannot add arguments or redirect.
bool runActionCommand(const std::string& command, const std::string& directory);
// The same; the component is the caller's and is not used.
bool runActionCommand(const Components::AbstractRoot& component, const std::string& command,
                      const std::string& directory);
// The same without the info line, for callers that logged the line earlier.
bool runLoggedActionCommand(const std::string& command, const std::string& directory);
