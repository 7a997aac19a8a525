#pragma once

// The fixed texts of the user interface. Each table is indexed by entry
// number: Text::Labels[253] is "_Ok". Texts holding "{}" place-holders are
// filled with safeFormat; "\033" is MUI's text escape byte.

#include "Core/Text/StringTable.hpp"

#include <string>
#include <vector>

namespace Text {

extern const StringTable Errors;        // 18 entries
extern const StringTable Tooltips;      // 33 entries
extern const StringTable Labels;        // 268 entries
extern const StringTable Messages;      // 69 entries
extern const StringTable Placeholders;  // 16 entries

// The address of the README laid beside the program, which the project page
// and the tutorials open (Messages[61] and [62] hold it as it was at their
// first use); worked out at each call from what PROGDIR: is then.
std::string readmeAddress();

namespace WhatsNew {

// The previous public version, filled into Text::Labels[230].
extern const std::string PreviousVersion;
extern const std::vector<std::string> NewFeatures;  // under Text::Labels[231]
extern const std::vector<std::string> Updates;      // under Text::Labels[232]
extern const std::vector<std::string> BugFixes;     // under Text::Labels[233]

}  // namespace WhatsNew

}  // namespace Text
