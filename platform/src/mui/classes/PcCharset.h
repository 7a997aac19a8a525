#pragma once

// The PC's character set (code page 437), which the "ansi" terminal type
// draws its lines and blocks with (SGR 11), shown in the gadget's Latin-1
// cells: the same letter where Latin-1 has it, else the nearest look
// ('+' '-' '|' for lines, '#' for blocks).

namespace sim::detail {

unsigned char pcGlyph(unsigned char byte);

}  // namespace sim::detail
