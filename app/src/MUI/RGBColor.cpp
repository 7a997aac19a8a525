/*
 * Converts three-byte colours to and from a packed 0xRRGGBB word and MUI's 32-bit components.
 */
#include "MUI/RGBColor.hpp"

namespace MUI {

// Each cast keeps the low byte: for 0x123456, the shift by 8 gives 0x1234 and green becomes 0x34.
// Bits 24-31 are ignored.
RGBColor::RGBColor(ULONG rgb)
    : red(static_cast<UBYTE>(rgb >> 16)), green(static_cast<UBYTE>(rgb >> 8)), blue(static_cast<UBYTE>(rgb))
{
}

RGBColor::RGBColor(const ULONG components[3])
    : red(static_cast<UBYTE>(components[0] >> 24)),
      green(static_cast<UBYTE>(components[1] >> 24)),
      blue(static_cast<UBYTE>(components[2] >> 24))
{
}

ULONG RGBColor::toULONG() const
{
    return (ULONG(red) << 16) | (ULONG(green) << 8) | ULONG(blue);
}

ULONG RGBColor::toMuiComponent(UBYTE component)
{
    // The multiplication repeats the byte: 0x12 becomes 0x12121212 and 0xFF reaches the full
    // 0xFFFFFFFF. Shifting right by 24 gives the byte back.
    return ULONG(component) * 0x01010101u;
}

}  // namespace MUI
