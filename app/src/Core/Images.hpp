#pragma once

// Paths of the images laid beside the program in "PROGDIR:images/". Each
// table is indexed by entry number (Images::Toolbar[2] is the branch image);
// a file name ends in the pixel size the components lay the image out at.

#include "Core/Text/StringTable.hpp"

#include <string>

namespace Images {

using Text::StringTable;

extern const StringTable Arrows;     // 2 entries, 12x12
extern const StringTable Common;     // 10 entries
extern const StringTable HostLogos;  // 5 entries, 64x64; entry 0 is "" (no logo)
extern const StringTable Status;     // 9 entries, 20x20, by Git::FileStatus; entry 0 is ""
extern const StringTable Toolbar;    // 8 entries, 24x24

// The picture of the about window.
extern const std::string AppLogo;

}  // namespace Images
