#pragma once

#include <string>

#include <exec/types.h>

namespace Components {

// The display modes of a content pane, in the order of its mode cycle.
namespace ContentMode {
inline constexpr LONG Raw = 0;
inline constexpr LONG ContextRaw = 1;
inline constexpr LONG UnifiedSimple = 2;
inline constexpr LONG Unified = 3;
inline constexpr LONG Split = 4;
}  // namespace ContentMode

// The mode cycle's entries ("Raw" ... "Split") and a null pointer; the
// position of an entry is its mode. Built before main, kept to the end.
extern const char* const modeNames[6];

// MUIA_List_Format texts: entry 0 empty, entry 1 two number columns and the
// text (the unified list), entry 2 one number column and the text (a split
// list). The lists keep the pointers, so the texts live to the end.
extern const std::string listFormats[3];

// The format of the list that shows a mode: entry 1 for "Unified", entry 2
// for "Split", entry 0 for every other mode.
const std::string& contentListFormat(LONG mode);

}  // namespace Components
