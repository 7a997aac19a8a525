#pragma once

#include <string>

namespace Components {
class AbstractRoot;
}

// MUI's modal requester on the application of the component's object, with
// no reference window; the call returns when the user has chosen. The body
// text is shown as given: it is never taken as a format, so "%" stays a
// percent sign, while MUI's text escapes work as in any text. The result
// numbers the chosen gadget from 1 at the left, the rightmost being 0 (and
// 0 when the requester could not be shown).

// A message with the single gadget "_Ok".
int messageRequest(const Components::AbstractRoot& component, const std::string& text);
// A question; gadgets are labels separated by "|", with "_" before each
// label's key ("_Yes|_No").
int choiceRequest(const Components::AbstractRoot& component, const std::string& text, const std::string& gadgets);
int choiceRequest(const Components::AbstractRoot& component, const std::string& title, const std::string& text,
                  const std::string& gadgets);
