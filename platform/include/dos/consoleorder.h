#ifndef DOS_CONSOLEORDER_H
#define DOS_CONSOLEORDER_H

// The order of typed lines and break keys on a console whose page answers
// READs (the stand-in's own convention between a shell page and the bridge
// behind "newshell").
//
// A break key reaches the reader as a signal, at once; the lines it typed
// come back through the console's handler, later. So that the reader can put
// the break among the lines as they were typed, a READ sent with dp_Arg4 =
// CONSOLE_ORDER_ASKED is answered with dp_Arg4 = CONSOLE_ORDER_GIVEN and
// dp_Arg5 = the number of break keys that took effect before the answer.
// A break takes effect when it was pressed, or, when completed lines still
// wait for the reader, once they have been answered. When a break took
// effect and no line is there to carry the number, the READ is answered with
// 0 bytes and dp_Res2 ERROR_BREAK: the number only, not an end of file.
//
// A READ answered without CONSOLE_ORDER_GIVEN comes from a page that keeps
// no such number; its reader acts on break signals as they come.

#define CONSOLE_ORDER_ASKED 0x4f524441L  // "ORDA"
#define CONSOLE_ORDER_GIVEN 0x4f524447L  // "ORDG"

#endif
