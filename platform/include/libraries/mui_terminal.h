#ifndef LIBRARIES_MUI_TERMINAL_H
#define LIBRARIES_MUI_TERMINAL_H

// The terminal gadget "PowerTerm.mcc" (MUIC_PowerTerm): a character screen
// that shows text written to it with ANSI escape sequences, collects the
// bytes typed into it, and reports clicks and its size. Every id here is
// fixed.

#include <exec/types.h>

// Creation settings and mode settings: stored.
#define MUIA_Terminal_Setting24      0xfecf0824UL  // I, created with 1
#define MUIA_Terminal_SettingA3      0xfecf08a3UL  // I, created with 0
#define MUIA_Terminal_ModeSetting2B  0xfecf082bUL  // S, part of the mode settings
#define MUIA_Terminal_ModeSetting28  0xfecf0828UL  // S, 1 in mode 4, else 0
#define MUIA_Terminal_Mode           0xfecf081fUL  // ISG, 0 ... 4
#define MUIA_Terminal_Cooked         0xfecf08a0UL  // IS, 1 cooked, 0 raw

// The scroll bar the gadget drives, or NULL (S).
#define MUIA_Terminal_Scrollbar      0xfecf081cUL
// Bytes typed into the gadget and not yet taken: their count (G, notifies
// on change) and their address (G).
#define MUIA_Terminal_InputCount     0xfecf081eUL
#define MUIA_Terminal_InputBuffer    0xfecf081dUL
// Size in text cells (G; both notify on change).
#define MUIA_Terminal_Columns        0xfecf0820UL
#define MUIA_Terminal_Rows           0xfecf0821UL
// The text cursor, counted from 1 (G).
#define MUIA_Terminal_CursorColumn   0xfecf0822UL
#define MUIA_Terminal_CursorRow      0xfecf0823UL
// Cell size in pixels; 0 when the gadget does not know (G).
#define MUIA_Terminal_CellWidth      0xfecf0803UL
#define MUIA_Terminal_CellHeight     0xfecf0804UL
// The cell of the last click (G); the column notifies on every click.
#define MUIA_Terminal_ClickColumn    0xfecf0825UL
#define MUIA_Terminal_ClickRow       0xfecf0826UL

// Methods.
#define MUIM_Terminal_Write          0xfecf0812UL  // (STRPTR text, ULONG length) -> length
#define MUIM_Terminal_TakeInput      0xfecf0813UL  // the typed bytes were taken: empty, no notification
#define MUIM_Terminal_Scroll         0xfecf081bUL  // (LONG direction, ULONG unit)
#define MUIM_Terminal_Method0A       0xfecf080aUL  // the gadget's own methods, accepted
#define MUIM_Terminal_Method0B       0xfecf080bUL
#define MUIM_Terminal_Method1A       0xfecf081aUL

// Scroll units: (0, newest) shows the newest output; direction -1 is up.
#define MUIV_Terminal_Scroll_Line    0
#define MUIV_Terminal_Scroll_Page    1
#define MUIV_Terminal_Scroll_Newest  3

struct MUIP_Terminal_Write {
    IPTR MethodID;
    IPTR text;
    IPTR length;
};

struct MUIP_Terminal_Scroll {
    IPTR MethodID;
    IPTR direction;  // read as LONG
    IPTR unit;
};

#endif
