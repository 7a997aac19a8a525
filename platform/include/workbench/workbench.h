#ifndef WORKBENCH_WORKBENCH_H
#define WORKBENCH_WORKBENCH_H

#include <exec/types.h>

#define WBDISK    1
#define WBDRAWER  2
#define WBTOOL    3
#define WBPROJECT 4
#define WBGARBAGE 5
#define WBDEVICE  6
#define WBKICK    7
#define WBAPPICON 8

#define WB_DISKMAGIC   0xe310
#define WB_DISKVERSION 1

#define NO_ICON_POSITION ((LONG)0x80000000)

// An icon. The stand-in reads only tool types: "<name>.info" holds one tool
// type a line (blank lines are skipped).
struct DiskObject {
    UWORD do_Magic;
    UWORD do_Version;
    UBYTE do_Type;
    UBYTE do_Pad;
    STRPTR do_DefaultTool;
    STRPTR* do_ToolTypes;  // NULL-terminated array
    LONG do_CurrentX;
    LONG do_CurrentY;
    APTR do_DrawerData;
    STRPTR do_ToolWindow;
    LONG do_StackSize;
};

#endif
