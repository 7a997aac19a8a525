#ifndef DOS_DOSEXTENS_H
#define DOS_DOSEXTENS_H

#include <exec/tasks.h>
#include <exec/ports.h>
#include <exec/libraries.h>
#include <exec/semaphores.h>
#include <dos/dos.h>

// A DOS process: a task with a message port, streams, a current directory and,
// when it was started from a shell, a CLI record (pr_CLI, a BPTR: use BADDR).
struct Process {
    struct Task pr_Task;
    struct MsgPort pr_MsgPort;    // PA_SIGNAL on SIGB_DOS
    WORD pr_Pad;
    BPTR pr_SegList;
    LONG pr_StackSize;
    APTR pr_GlobVec;
    LONG pr_TaskNum;
    BPTR pr_StackBase;
    LONG pr_Result2;              // IoErr()
    BPTR pr_CurrentDir;           // 0: the host's working directory
    BPTR pr_CIS;
    BPTR pr_COS;
    struct MsgPort* pr_ConsoleTask;
    struct MsgPort* pr_FileSystemTask;
    BPTR pr_CLI;                  // struct CommandLineInterface*, or 0 when none
    APTR pr_ReturnAddr;
    APTR pr_PktWait;
    APTR pr_WindowPtr;
    BPTR pr_HomeDir;              // PROGDIR:, 0: the program's directory
    LONG pr_Flags;
    void (*pr_ExitCode)(void);
    LONG pr_ExitData;
    STRPTR pr_Arguments;
    struct MinList pr_LocalVars;
    ULONG pr_ShellPrivate;
    BPTR pr_CES;                  // error stream; 0: pr_COS
};

// The shell's record of a CLI process. BSTR fields point at length-prefixed,
// NUL-terminated strings owned by the record.
struct CommandLineInterface {
    LONG cli_Result2;
    BSTR cli_SetName;         // current directory name (SetCurrentDirName)
    BPTR cli_CommandDir;      // the command path: a chain of CommandDirEntry
    LONG cli_ReturnCode;
    BSTR cli_CommandName;
    LONG cli_FailLevel;
    BSTR cli_Prompt;
    BPTR cli_StandardInput;
    BPTR cli_CurrentInput;
    BSTR cli_CommandFile;
    LONG cli_Interactive;
    LONG cli_Background;
    BPTR cli_CurrentOutput;
    LONG cli_DefaultStack;
    BPTR cli_StandardOutput;
    BPTR cli_Module;
};

// One drawer of a CLI's command path (cli_CommandDir), searched in chain
// order. Both fields are BPTRs; the shell owns the nodes and their locks.
struct CommandDirEntry {
    BPTR cde_Next;  // the next entry, 0 at the end
    BPTR cde_Lock;  // a shared lock on the drawer
};

// A file handle (BPTR from Open). fh_Type is the port of a packet handler
// (0 for the stand-in's own devices), fh_Args its argument, fh_Port non-zero
// marks an interactive handle. fh_Private is the stand-in's handle object.
struct FileHandle {
    struct Message* fh_Link;
    struct MsgPort* fh_Port;
    struct MsgPort* fh_Type;
    BPTR fh_Buf;
    LONG fh_Pos;
    LONG fh_End;
    LONG fh_Funcs;
    LONG fh_Func2;
    LONG fh_Func3;
    IPTR fh_Args;
    IPTR fh_Arg2;
    APTR fh_Private;
};

// Packets to handlers. Every argument and result is pointer-wide.
struct DosPacket {
    struct Message* dp_Link;
    struct MsgPort* dp_Port;   // reply port
    LONG dp_Type;
    SIPTR dp_Res1;
    SIPTR dp_Res2;
    SIPTR dp_Arg1;
    SIPTR dp_Arg2;
    SIPTR dp_Arg3;
    SIPTR dp_Arg4;
    SIPTR dp_Arg5;
    SIPTR dp_Arg6;
    SIPTR dp_Arg7;
};
#define dp_Action dp_Type
#define dp_Status dp_Res1
#define dp_Status2 dp_Res2
#define dp_BufAddr dp_Arg1

struct StandardPacket {
    struct Message sp_Msg;
    struct DosPacket sp_Pkt;
};

#define ACTION_NIL            0
#define ACTION_STARTUP        0
#define ACTION_WAIT_CHAR      20
#define ACTION_DISK_INFO      25
#define ACTION_READ           82
#define ACTION_WRITE          87
#define ACTION_SCREEN_MODE    994
#define ACTION_CHANGE_SIGNAL  995
#define ACTION_FINDUPDATE     1004
#define ACTION_FINDINPUT      1005
#define ACTION_FINDOUTPUT     1006
#define ACTION_END            1007
#define ACTION_SEEK           1008
#define ACTION_IS_FILESYSTEM  1027
#define ACTION_EXAMINE_FH     1034

// What Info() and ACTION_DISK_INFO fill in (BPTR of it in dp_Arg1).
struct InfoData {
    LONG id_NumSoftErrors;
    LONG id_UnitNumber;
    LONG id_DiskState;     // ID_ state
    LONG id_NumBlocks;
    LONG id_NumBlocksUsed;
    LONG id_BytesPerBlock;
    LONG id_DiskType;      // compared as a number (ID_CON_DISK, ID_RAWCON_DISK ...)
    BPTR id_VolumeNode;
    LONG id_InUse;
};
#define ID_WRITE_PROTECTED 80
#define ID_VALIDATING      81
#define ID_VALIDATED       82
#define ID_DOS_DISK    0x444F5300L  // "DOS\0"
#define ID_CON_DISK    0x434F4E00L  // "CON\0": a console in cooked mode
#define ID_RAWCON_DISK 0x52415700L  // "RAW\0": a console in raw mode

// The DOS list: devices, assigns (directories) and volumes.
struct DosList {
    BPTR dol_Next;
    LONG dol_Type;             // DLT_
    struct MsgPort* dol_Task;  // handler port of a device, or NULL
    BPTR dol_Lock;             // assign: its (first) directory
    BSTR dol_Handler;          // device: handler name
    LONG dol_StackSize;
    LONG dol_Priority;
    BPTR dol_Startup;
    BPTR dol_SegList;
    BPTR dol_GlobVec;
    BSTR dol_Name;             // BSTR of the name without colon
    APTR dol_Private;
};

// A device's entry, same layout as DosList.
struct DeviceNode {
    BPTR dn_Next;
    LONG dn_Type;
    struct MsgPort* dn_Task;
    BPTR dn_Lock;
    BSTR dn_Handler;
    LONG dn_StackSize;
    LONG dn_Priority;
    BPTR dn_Startup;
    BPTR dn_SegList;
    BPTR dn_GlobalVec;
    BSTR dn_Name;
    APTR dn_Private;
};

#define DLT_DEVICE     0
#define DLT_DIRECTORY  1  // an assign
#define DLT_VOLUME     2
#define DLT_LATE       3
#define DLT_NONBINDING 4

#define LDB_READ    0
#define LDB_WRITE   1
#define LDB_DEVICES 2
#define LDB_VOLUMES 3
#define LDB_ASSIGNS 4
#define LDB_ENTRY   5
#define LDB_DELETE  6
#define LDF_READ    (1UL << LDB_READ)
#define LDF_WRITE   (1UL << LDB_WRITE)
#define LDF_DEVICES (1UL << LDB_DEVICES)
#define LDF_VOLUMES (1UL << LDB_VOLUMES)
#define LDF_ASSIGNS (1UL << LDB_ASSIGNS)
#define LDF_ENTRY   (1UL << LDB_ENTRY)
#define LDF_DELETE  (1UL << LDB_DELETE)
#define LDF_ALL     (LDF_DEVICES | LDF_VOLUMES | LDF_ASSIGNS)

struct DosLibrary {
    struct Library dl_lib;
};

// AllocDosObject types
#define DOS_FILEHANDLE   0
#define DOS_EXALLCONTROL 1
#define DOS_FIB          2
#define DOS_STDPKT       3
#define DOS_CLI          4
#define DOS_RDARGS       5

#endif
