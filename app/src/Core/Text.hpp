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

namespace WhatsNew {

// The previous public version, filled into Text::Labels[230].
extern const std::string PreviousVersion;
extern const std::vector<std::string> NewFeatures;  // under Text::Labels[231]
extern const std::vector<std::string> Updates;      // under Text::Labels[232]
extern const std::vector<std::string> BugFixes;     // under Text::Labels[233]

}  // namespace WhatsNew

}  // namespace Text
