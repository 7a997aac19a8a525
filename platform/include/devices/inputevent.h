#ifndef DEVICES_INPUTEVENT_H
#define DEVICES_INPUTEVENT_H

// Input events as the platform's input handling passes them around; what
// keymap.library's MapRawKey takes. The qualifier bits and the key-up
// prefix are the platform's; the class value is ours.

#include <exec/types.h>

struct TimeVal;

#define IECLASS_RAWKEY 0x01

// A key release is the key's code with this bit set.
#define IECODE_UP_PREFIX 0x80

#define IEQUALIFIER_LSHIFT        0x0001
#define IEQUALIFIER_RSHIFT        0x0002
#define IEQUALIFIER_CAPSLOCK      0x0004
#define IEQUALIFIER_CONTROL       0x0008
#define IEQUALIFIER_LALT          0x0010
#define IEQUALIFIER_RALT          0x0020
#define IEQUALIFIER_LCOMMAND      0x0040
#define IEQUALIFIER_RCOMMAND      0x0080
#define IEQUALIFIER_NUMERICPAD    0x0100
#define IEQUALIFIER_REPEAT        0x0200
#define IEQUALIFIER_RELATIVEMOUSE 0x8000

// Either key of a pair.
#define IEQUALIFIER_SHIFT   (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)
#define IEQUALIFIER_ALT     (IEQUALIFIER_LALT | IEQUALIFIER_RALT)
#define IEQUALIFIER_COMMAND (IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND)

struct InputEvent {
    struct InputEvent *ie_NextEvent;
    UBYTE ie_Class;
    UBYTE ie_SubClass;
    UWORD ie_Code;
    UWORD ie_Qualifier;
    APTR ie_EventAddress;
    ULONG ie_Seconds;
    ULONG ie_Micros;
};

#endif
