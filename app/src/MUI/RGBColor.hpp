#pragma once

#include <exec/types.h>

namespace MUI {

// A colour of three bytes: red, green, blue.
struct RGBColor {
    UBYTE red = 0;
    UBYTE green = 0;
    UBYTE blue = 0;

    RGBColor() = default;
    RGBColor(UBYTE red, UBYTE green, UBYTE blue) : red(red), green(green), blue(blue) {}
    // Red in bits 16-23, green in 8-15, blue in 0-7.
    explicit RGBColor(ULONG rgb);
    // A colour record of three 32-bit components: the top byte of each.
    explicit RGBColor(const ULONG components[3]);

    ULONG toULONG() const;
    // The byte in all four bytes of a word, as MUI's colour records take it.
    static ULONG toMuiComponent(UBYTE component);

    bool operator==(const RGBColor&) const = default;
};

}  // namespace MUI
