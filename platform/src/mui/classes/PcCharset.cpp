/*
 * Turns a PC character byte into the one drawn for it, choosing by range: the control bytes and
 * the upper half go through two tables, 0x7f has a case of its own, and the remaining bytes pass
 * unchanged. The tables have exactly 32 and 128 entries, so the range tests in pcGlyph() are also
 * their bounds checks.
 */
#include "mui/classes/PcCharset.h"

#include <array>

namespace sim::detail {

namespace {

// The control bytes' pictures, 0x00-0x1f.
constexpr std::array<unsigned char, 32> kControls = {
    ' ', 'o', 'o', 'v', '*', '*', '*', 0xb7, 'o', 'o', 'o', 'o', 'o', 'o', 'o', '*',
    '>', '<', '|', '!', 0xb6, 0xa7, '_', '|', '^', 'v', '>', '<', 0xac, '-', '^', 'v',
};

// 0x80-0xff.
constexpr std::array<unsigned char, 128> kHigh = {
    0xc7, 0xfc, 0xe9, 0xe2, 0xe4, 0xe0, 0xe5, 0xe7, 0xea, 0xeb, 0xe8, 0xef, 0xee, 0xec, 0xc4, 0xc5,  // 0x80
    0xc9, 0xe6, 0xc6, 0xf4, 0xf6, 0xf2, 0xfb, 0xf9, 0xff, 0xd6, 0xdc, 0xa2, 0xa3, 0xa5, 'P',  'f',   // 0x90
    0xe1, 0xed, 0xf3, 0xfa, 0xf1, 0xd1, 0xaa, 0xba, 0xbf, 0xac, 0xac, 0xbd, 0xbc, 0xa1, 0xab, 0xbb,  // 0xa0
    '#',  '#',  '#',  '|',  '+',  '+',  '+',  '+',  '+',  '+',  '|',  '+',  '+',  '+',  '+',  '+',   // 0xb0
    '+',  '+',  '+',  '+',  '-',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '-',  '+',  '+',   // 0xc0
    '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '+',  '#',  '#',  '#',  '#',  '#',   // 0xd0
    'a',  0xdf, 'G',  'p',  'S',  's',  0xb5, 't',  'F',  'T',  'O',  'd',  '8',  0xf8, 'e',  'n',   // 0xe0
    '=',  0xb1, '>',  '<',  '(',  ')',  0xf7, '~',  0xb0, 0xb7, 0xb7, 'v',  'n',  0xb2, '#',  0xa0,  // 0xf0
};

}  // namespace

unsigned char pcGlyph(unsigned char byte)
{
    if (byte < 0x20) {
        return kControls[byte];
    }
    if (byte == 0x7f) {
        return '^';
    }
    if (byte >= 0x80) {
        // The table starts at 0x80: that byte reads index 0, and 0xff reads the last one, 127.
        return kHigh[byte - 0x80];
    }
    return byte;
}

}  // namespace sim::detail
