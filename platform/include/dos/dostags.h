#ifndef DOS_DOSTAGS_H
#define DOS_DOSTAGS_H

#include <utility/tagitem.h>

// SystemTagList
#define SYS_Dummy       (TAG_USER + 32)
#define SYS_Input       (SYS_Dummy + 1)   // 0x80000021: BPTR input stream; 0: NIL:
#define SYS_Output      (SYS_Dummy + 2)   // 0x80000022: BPTR output stream
#define SYS_Asynch      (SYS_Dummy + 3)   // 0x80000023: run in the background; the command owns (closes) its streams
#define SYS_UserShell   (SYS_Dummy + 4)
#define SYS_CustomShell (SYS_Dummy + 5)
// Ours: const char* const*, a list of texts ended by a null pointer that
// change the environment the command's host programs get from the program's
// own (the platform's local variables of the command's shell), in order:
// "NAME=value" sets NAME, "NAME" removes it, "NAME*" removes every variable
// whose name starts with NAME. Without the tag they get the program's own
// environment unchanged. The texts are copied before SystemTagList returns.
#define SYS_HostVariables (SYS_Dummy + 40)
// Ours: LONG seconds (0: none) and const char* const*, the names of host
// programs ended by a null pointer. A host program the command starts is
// ended, with the programs of its process group, once the group holds an
// open network connection and nothing has moved for that many seconds,
// neither on its connections nor through any read or write of its
// programs, while only programs of those names run in the group. The shell
// then writes "NAME ended: nothing moved on its connection for N seconds"
// on the command's error stream, in place of the note of the signal that
// ended it.
#define SYS_HostQuietSeconds (SYS_Dummy + 41)
#define SYS_HostQuietPrograms (SYS_Dummy + 42)
// Ours: LONG*, set to 1 when that watch ended a host program of the
// command (left alone otherwise), so that the caller learns it from the
// shell itself rather than from text that any program could write. It must
// stay valid until the command has ended (with SYS_Asynch, until its exit
// function has been called).
#define SYS_HostQuietEnded (SYS_Dummy + 43)

// CreateNewProc and the process tags SystemTagList accepts
#define NP_Dummy         (TAG_USER + 1000)
#define NP_Seglist       (NP_Dummy + 1)
#define NP_FreeSeglist   (NP_Dummy + 2)
#define NP_Entry         (NP_Dummy + 3)   // void (*)(void): the process's code
#define NP_Input         (NP_Dummy + 4)
#define NP_Output        (NP_Dummy + 5)
#define NP_CloseInput    (NP_Dummy + 6)
#define NP_CloseOutput   (NP_Dummy + 7)
#define NP_Error         (NP_Dummy + 8)   // 0x800003F0
#define NP_CloseError    (NP_Dummy + 9)
#define NP_CurrentDir    (NP_Dummy + 10)  // 0x800003F2: a lock the process owns (unlocked at its end)
#define NP_StackSize     (NP_Dummy + 11)  // 0x800003F3
#define NP_Name          (NP_Dummy + 12)
#define NP_Priority      (NP_Dummy + 13)
#define NP_ConsoleTask   (NP_Dummy + 14)
#define NP_WindowPtr     (NP_Dummy + 15)
#define NP_HomeDir       (NP_Dummy + 16)
#define NP_CopyVars      (NP_Dummy + 17)
#define NP_Cli           (NP_Dummy + 18)  // non-zero: give the process a CLI record
#define NP_Path          (NP_Dummy + 19)
#define NP_CommandName   (NP_Dummy + 20)
#define NP_Arguments     (NP_Dummy + 21)
#define NP_NotifyOnDeath (NP_Dummy + 22)
#define NP_Synchronous   (NP_Dummy + 23)
#define NP_ExitCode      (NP_Dummy + 24)  // CreateNewProc: void (*)(void); SystemTagList: see SystemExitFunc
#define NP_ExitData      (NP_Dummy + 25)  // IPTR handed to SystemTagList's exit function

// SystemTagList with SYS_Asynch calls its NP_ExitCode function, on the
// command's own process, once the command has ended and its streams are
// closed: with the command's return code (what the shell would note) and the
// NP_ExitData value.
typedef void (*SystemExitFunc)(LONG returnCode, IPTR exitData);
#define NP_UserData      (NP_Dummy + 26)  // stand-in: becomes tc_UserData

// Ours: code built for the platform's other processor. Accepted; it means
// nothing on this host.
#define NP_PowerPCCode   (NP_Dummy + 40)
// Ours: up to eight pointer-wide argument words for the entry. When any is
// given, NP_Entry is called as a ProcessEntryWithWords with all eight (the
// ones not given are 0).
#define NP_EntryArg1     (NP_Dummy + 41)
#define NP_EntryArg2     (NP_Dummy + 42)
#define NP_EntryArg3     (NP_Dummy + 43)
#define NP_EntryArg4     (NP_Dummy + 44)
#define NP_EntryArg5     (NP_Dummy + 45)
#define NP_EntryArg6     (NP_Dummy + 46)
#define NP_EntryArg7     (NP_Dummy + 47)
#define NP_EntryArg8     (NP_Dummy + 48)
typedef void (*ProcessEntryWithWords)(IPTR, IPTR, IPTR, IPTR, IPTR, IPTR, IPTR, IPTR);

#endif
