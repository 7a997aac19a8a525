#pragma once

// The toolkit's protocol-error list: every misuse the stand-in detects
// (unanswered requester, notification loop, object parented twice, class
// deleted with live objects ...) lands here. Test fixtures check it in
// their teardown.

#include <string>
#include <vector>

#include <intuition/classusr.h>

namespace sim {

struct ProtocolError {
    std::string kind;  // "notify-loop", "double-parent", "use-after-dispose" ...
    std::string message;
    Object *object = nullptr;
};

const std::vector<ProtocolError> &errors();
void clearErrors();
// Removes the first error of that kind; false when there is none.
bool expectError(const std::string &kind);
// Every entry as "kind: message" lines, for failure messages.
std::string errorsText();

}  // namespace sim
