#pragma once

#include <functional>
#include <string>

#include "Core/Repository.hpp"

namespace Components {

class EnterStringValueWindow;

// The action of the create and rename windows: a blank name gets "Empty
// name!" and nothing else; any other name, as typed, goes to the git
// operation with the current repository, then the window closes and the
// branches-changed event is published.
void runBranchNameAction(EnterStringValueWindow& window,
                         const std::function<void(const Repository&, const std::string&)>& operation);

}  // namespace Components
