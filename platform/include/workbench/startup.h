#ifndef WORKBENCH_STARTUP_H
#define WORKBENCH_STARTUP_H

// The message a program started from the Workbench receives (argc 0, argv
// the message). sm_ArgList[0] is the program's own icon: wa_Lock its
// directory, wa_Name its name.

#include <exec/ports.h>

struct WBArg {
    BPTR wa_Lock;
    BYTE* wa_Name;
};

struct WBStartup {
    struct Message sm_Message;
    struct MsgPort* sm_Process;
    BPTR sm_Segment;
    LONG sm_NumArgs;
    char* sm_ToolWindow;
    struct WBArg* sm_ArgList;
};

#endif
