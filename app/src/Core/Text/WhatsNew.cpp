// The contents of the what's-new window.

#include "Core/Text.hpp"

namespace Text::WhatsNew {

// Built at run time as the program starts, so initialisers in other source files cannot count on
// it being ready.
const std::string PreviousVersion = "0.15.18 (12.04.2024)";

// Each element is one line, its "- " part of the text. No count is checked here: a missing comma
// would silently join two lines.
const std::vector<std::string> NewFeatures = {
    "- added option 'copy file name' in file context menus",
    "- configuration for diff colors",
    "- configurable 'lines of context' for diff",
    "- added 'What is New' window",
    "- added Shell tab",
    "- added application icon",
    "- now Quillmere can be run from icon",
    "- configuration of commits history date format",
    "- added option to save output log to file",
};

const std::vector<std::string> Updates = {
    "- updated appearance of History list",
    "- updated branch list, now shows also remote branches",
    "- enhanced branch deletion",
    "- enhanced branch switching",
    "- enhanced local repository handling",
};

const std::vector<std::string> BugFixes = {
    "- fixed text 'shorten' in few places",
    "- fixed error handling for commands",
};

}  // namespace Text::WhatsNew
