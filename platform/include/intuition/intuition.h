#ifndef INTUITION_INTUITION_H
#define INTUITION_INTUITION_H

// The parts of intuition the toolkit's windows and input use.

#include <exec/types.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <exec/ports.h>

struct MsgPort;

// IDCMP classes (distinct bits of our own).
#define IDCMP_RAWKEY       0x00000400UL
#define IDCMP_CHANGEWINDOW 0x02000000UL
#define IDCMP_MOUSEBUTTONS 0x00000008UL
#define IDCMP_CLOSEWINDOW  0x00000200UL
#define IDCMP_REFRESHWINDOW 0x00000004UL

// The record of an open window. Headless, its port receives nothing.
struct Window {
    struct MsgPort *UserPort;
    ULONG IDCMPFlags;
    WORD LeftEdge, TopEdge, Width, Height;
    CONST_STRPTR Title;
    APTR UserData;
};

// What a window's port receives: an exec message first, so it can be taken
// with GetMsg and answered with ReplyMsg.
struct IntuiMessage {
    struct Message ExecMessage;
    ULONG Class;
    UWORD Code;
    UWORD Qualifier;
    APTR IAddress;
    WORD MouseX, MouseY;
    ULONG Seconds, Micros;
    struct Window *IDCMPWindow;
};

// Menu item title of a separator bar.
#define NM_BARLABEL ((STRPTR)-1)

#endif
