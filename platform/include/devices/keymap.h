#ifndef DEVICES_KEYMAP_H
#define DEVICES_KEYMAP_H

// The keyboard's raw key codes and the one keymap of the stand-in, a US
// layout of our own. keymap.library's MapRawKey and the test driver share
// it.
//
// Named keys (the codes the platform gives them):
//
//   0x40 Space        0x41 Backspace   0x42 Tab          0x43 Enter
//   0x44 Return       0x45 Esc         0x46 Del          0x48 Page Up
//   0x49 Page Down    0x4c Cursor Up   0x4d Cursor Down  0x4e Cursor Right
//   0x4f Cursor Left  0x70 Home        0x71 End          0x7a wheel up
//   0x7b wheel down
//
// Character keys, by position, plain and with Shift:
//
//   0x00 ` ~   0x01..0x0a 1..9 0 and ! @ # $ % ^ & * ( )   0x0b - _   0x0c = +
//   0x0d \ |   0x10..0x19 q w e r t y u i o p   0x1a [ {   0x1b ] }
//   0x20..0x28 a s d f g h j k l   0x29 ; :   0x2a ' "
//   0x31..0x37 z x c v b n m   0x38 , <   0x39 . >   0x3a / ?
//
// Latin-1 above 0x9f: with Alt, key n of the list Space, 0x00, 0x01 ...
// 0x0d, 0x10 ... 0x1b, 0x20 ... 0x2a, 0x31 ... 0x3a (48 keys, n from 0)
// gives 0xa0 + n, with Alt and Shift 0xd0 + n. So Alt-Space is 0xa0 and
// Alt-Shift-[ (n 25) is 0xe9, "e" with an acute accent.
//
// Control with a letter gives 0x01 ... 0x1a. Return and Enter give 0x0d,
// Backspace 0x08, Tab 0x09, Esc 0x1b, Del 0x7f; the cursor keys give CSI
// (0x9b) and A, B, C or D (up, down, right, left). The other named keys,
// the wheel and every key release give nothing.

#include <exec/types.h>

#define RAWKEY_SPACE      0x40
#define RAWKEY_BACKSPACE  0x41
#define RAWKEY_TAB        0x42
#define RAWKEY_ENTER      0x43
#define RAWKEY_RETURN     0x44
#define RAWKEY_ESCAPE     0x45
#define RAWKEY_DELETE     0x46
#define RAWKEY_PAGEUP     0x48
#define RAWKEY_PAGEDOWN   0x49
#define RAWKEY_UP         0x4c
#define RAWKEY_DOWN       0x4d
#define RAWKEY_RIGHT      0x4e
#define RAWKEY_LEFT       0x4f
#define RAWKEY_HOME       0x70
#define RAWKEY_END        0x71
#define RAWKEY_WHEEL_UP   0x7a
#define RAWKEY_WHEEL_DOWN 0x7b

// A keymap; MapRawKey with NULL uses the stand-in's one.
struct KeyMap;

#endif
