#ifndef PROTO_DOS_H
#define PROTO_DOS_H

// dos.library of the stand-in.
//
// Names: "NAME:rest" or relative to the process's current directory; "/"
// separates names, a leading "/" (or an empty name between two) means the
// parent. NAME is, without regard to case: an assign (PROGDIR:, T:, those
// added with AssignLock/AssignAdd/AssignPath), a device (NIL:, PIPE:, mounted
// handlers), SYS: (the host root) or a volume: each top-level host directory
// ("tmp:x/y" is /tmp/x/y). File names match exactly: where the exact entry
// is gone, a call fails with ERROR_OBJECT_NOT_FOUND, never reaching a
// look-alike (names typed on a shell page: dos/typednames.h). Names handed
// back (NameFromLock, GetCurrentDirName) are in the volume form ("tmp:x/y"),
// never host paths; HostPath (dos/hostpath.h) gives the host path of a name.
//
// Conventions: Open/Lock/DupLock/CreateDir/ParentDir return 0 on failure;
// Read/Write/Seek return -1; FGets returns NULL at end of file; FPuts/FPutC
// return 0 / the character, or -1 (EOF) on error; the others return DOSTRUE
// (-1) or DOSFALSE (0). IoErr() holds the reason (ERROR_ codes) of the last
// failure, per process. Writes are not buffered: a failed write (full disk)
// is reported by the Write/FPuts that made it.
//
// Rename never replaces an existing object (ERROR_OBJECT_EXISTS).
// ReplaceFile (stand-in extension) is the host's atomic rename: it replaces
// an existing file (where `to` is a link, the file it leads to, which must be
// on the same volume), after the new file's bytes reached the disk (a flush
// that fails fails the call and leaves the old file); SoftLinkEnd (stand-in
// extension) names the file a write of a name reaches, the end of the chain
// of soft links that starts there, in volume form (the name itself when it
// is no link), so that a new file can be made beside it; the plain-file calls
// beside them are in dos/regularfile.h. T: is a private
// directory (0700) of the running program, removed when it ends. PROGDIR: is
// the program's directory (SetProgramDir changes it for the calling process).
//
// The stand-in's extensions to dos.library, and what each is for, are listed
// in dos/README.md.

#include <exec/types.h>
#include <exec/tagcall.h>
#include <dos/dos.h>
#include <dos/dosextens.h>
#include <dos/dostags.h>
#include <dos/exall.h>
#include <dos/hostpath.h>
#include <utility/tagitem.h>

extern struct DosLibrary* DOSBase;

// Files
BPTR Open(CONST_STRPTR name, LONG accessMode);
LONG Close(BPTR file);
LONG Read(BPTR file, APTR buffer, LONG length);
LONG Write(BPTR file, CONST_APTR buffer, LONG length);
LONG Seek(BPTR file, LONG position, LONG mode);  // returns the old position
LONG Flush(BPTR file);
STRPTR FGets(BPTR file, STRPTR buffer, ULONG length);  // at most length-1 bytes, ends after a line feed
LONG FPuts(BPTR file, CONST_STRPTR string);
LONG FGetC(BPTR file);
LONG FPutC(BPTR file, LONG character);
LONG UnGetC(BPTR file, LONG character);
LONG FRead(BPTR file, APTR block, ULONG blockLength, ULONG number);
LONG FWrite(BPTR file, CONST_APTR block, ULONG blockLength, ULONG number);
LONG PutStr(CONST_STRPTR string);
BPTR Input(void);
BPTR Output(void);
BPTR ErrorOutput(void);
BPTR SelectInput(BPTR file);
BPTR SelectOutput(BPTR file);
BPTR SelectErrorOutput(BPTR file);
LONG IsInteractive(BPTR file);
LONG SetMode(BPTR file, LONG mode);
LONG WaitForChar(BPTR file, LONG timeout);
LONG ExamineFH(BPTR file, struct FileInfoBlock* fib);
// The volume of a lock, or (stand-in) of a handler's file handle, for which
// the handler answers ACTION_DISK_INFO.
LONG Info(BPTR lock, struct InfoData* info);
// DOSTRUE for names on file systems (volumes, assigns, SYS:); a mounted
// handler with a port of its own, "*" and "CONSOLE:" are asked with
// ACTION_IS_FILESYSTEM; a handler started per open is no file system.
LONG IsFileSystem(CONST_STRPTR name);
BPTR DupLockFromFH(BPTR file);
LONG NameFromFH(BPTR file, STRPTR buffer, LONG length);

// Locks and directories
BPTR Lock(CONST_STRPTR name, LONG accessMode);
void UnLock(BPTR lock);
BPTR DupLock(BPTR lock);
BPTR ParentDir(BPTR lock);
LONG SameLock(BPTR lock1, BPTR lock2);  // LOCK_SAME 0, LOCK_SAME_VOLUME 1, LOCK_DIFFERENT -1
#define LOCK_SAME 0
#define LOCK_SAME_VOLUME 1
#define LOCK_DIFFERENT (-1)
LONG Examine(BPTR lock, struct FileInfoBlock* fib);
LONG ExNext(BPTR lock, struct FileInfoBlock* fib);
LONG ExAll(BPTR lock, struct ExAllData* buffer, LONG size, LONG type, struct ExAllControl* control);
void ExAllEnd(BPTR lock, struct ExAllData* buffer, LONG size, LONG type, struct ExAllControl* control);
LONG NameFromLock(BPTR lock, STRPTR buffer, LONG length);
BPTR CurrentDir(BPTR lock);  // returns the previous current directory
BPTR SetProgramDir(BPTR lock);  // returns the previous one
BPTR GetProgramDir(void);
// The name SetCurrentDirName gave (as the platform's shell keeps it; CurrentDir
// does not change it), or else the current directory's name in volume form.
LONG GetCurrentDirName(STRPTR buffer, LONG length);
LONG SetCurrentDirName(CONST_STRPTR name);
LONG GetProgramName(STRPTR buffer, LONG length);
LONG SetProgramName(CONST_STRPTR name);
BPTR CreateDir(CONST_STRPTR name);  // an exclusive lock on the new directory
LONG DeleteFile(CONST_STRPTR name);
LONG Rename(CONST_STRPTR oldName, CONST_STRPTR newName);
// A link named name: with LINK_SOFT, a soft link whose destination is the
// path (CONST_STRPTR) destination; a hard link (LINK_HARD, destination a
// lock) fails with ERROR_ACTION_NOT_KNOWN in the stand-in.
LONG MakeLink(CONST_STRPTR name, APTR destination, LONG soft);
LONG ReplaceFile(CONST_STRPTR from, CONST_STRPTR to);  // stand-in extension (see above)
LONG SoftLinkEnd(CONST_STRPTR name, STRPTR buffer, LONG length);  // stand-in extension (see above)
LONG SetProtection(CONST_STRPTR name, LONG protect);

// Errors
LONG IoErr(void);
LONG SetIoErr(LONG result);
LONG Fault(LONG code, CONST_STRPTR header, STRPTR buffer, LONG length);
LONG PrintFault(LONG code, CONST_STRPTR header);

// Patterns: #? any text, ? one character, #x any repetition of x, (a|b)
// alternatives, ~x anything but x, [a-z] a set, % nothing, ' quotes the next
// character; * means #? too. ParsePattern* compile into a buffer of at least
// 2 * strlen(source) + 2 bytes and return 1 (wildcards), 0 (none) or -1.
LONG ParsePattern(CONST_STRPTR source, STRPTR dest, LONG destLength);
LONG ParsePatternNoCase(CONST_STRPTR source, STRPTR dest, LONG destLength);
LONG MatchPattern(CONST_STRPTR pattern, CONST_STRPTR string);
LONG MatchPatternNoCase(CONST_STRPTR pattern, CONST_STRPTR string);

// Path parts
STRPTR FilePart(CONST_STRPTR path);
STRPTR PathPart(CONST_STRPTR path);
LONG AddPart(STRPTR dirName, CONST_STRPTR fileName, ULONG size);

// The DOS list. LockDosList returns a handle to walk with NextDosEntry or
// FindDosEntry (name without colon, no regard to case); UnLockDosList ends it.
struct DosList* LockDosList(ULONG flags);
void UnLockDosList(ULONG flags);
struct DosList* AttemptLockDosList(ULONG flags);
struct DosList* NextDosEntry(struct DosList* list, ULONG flags);
struct DosList* FindDosEntry(struct DosList* list, CONST_STRPTR name, ULONG flags);
struct DosList* MakeDosEntry(CONST_STRPTR name, LONG type);
void FreeDosEntry(struct DosList* dlist);
LONG AddDosEntry(struct DosList* dlist);  // a DLT_DEVICE entry names a device for Open
LONG RemDosEntry(struct DosList* dlist);
// Assigns: the lock passes to the assign on success. AssignLock with 0 removes.
LONG AssignLock(CONST_STRPTR name, BPTR lock);
LONG AssignAdd(CONST_STRPTR name, BPTR lock);
LONG AssignPath(CONST_STRPTR name, CONST_STRPTR path);
LONG AssignLate(CONST_STRPTR name, CONST_STRPTR path);
LONG RemAssignList(CONST_STRPTR name, BPTR lock);

// DOS objects
APTR AllocDosObject(ULONG type, const struct TagItem* tags);
void FreeDosObject(ULONG type, APTR object);
template <typename... A>
inline APTR AllocDosObjectTags(ULONG type, A... tags) {
    standin_tagcall::TagList<sizeof...(A)> list(tags...);
    return AllocDosObject(type, list.get());
}

// Processes
struct CommandLineInterface* Cli(void);
struct Process* CreateNewProc(const struct TagItem* tags);
template <typename... A>
inline struct Process* CreateNewProcTags(A... tags) {
    standin_tagcall::TagList<sizeof...(A)> list(tags...);
    return CreateNewProc(list.get());
}
struct MsgPort* SetConsoleTask(struct MsgPort* task);
struct MsgPort* GetConsoleTask(void);
void Delay(LONG ticks);
// Ours: the ticks a console handler waits after the last of its processes
// gave up the shared state before it frees it (250, 5 s; tests set 0).
LONG AOS_HandlerReleaseTicks(void);
struct DateStamp* DateStamp(struct DateStamp* date);

// The command shell: returns the command's return code, 0 for a command
// started with SYS_Asynch, -1 when nothing could be started.
LONG SystemTagList(CONST_STRPTR command, const struct TagItem* tags);
template <typename... A>
inline LONG SystemTags(CONST_STRPTR command, A... tags) {
    standin_tagcall::TagList<sizeof...(A)> list(tags...);
    return SystemTagList(command, list.get());
}
LONG Execute(CONST_STRPTR command, BPTR input, BPTR output);

// Packets. Handlers: a mounted device's handler is a process started for
// every Open while dn_Task is 0: the start-up packet (type 0; Arg1 the BSTR
// of the whole name, Arg2 dn_Startup, Arg3 the DeviceNode; DOSTRUE with the
// console's packet port in Arg4, or DOSFALSE with the reason in Res2), then
// the open (ACTION_FINDINPUT/FINDOUTPUT/FINDUPDATE by mode; Arg1 the
// FileHandle, Arg3 the name). "*" and "CONSOLE:..." go to the caller's
// pr_ConsoleTask as an ordinary open (ERROR_OBJECT_NOT_FOUND without one).
// BSTRs hold at most 255 characters: a longer name fails with
// ERROR_INVALID_COMPONENT_NAME. Every call on such a handle is a packet to
// fh_Type with the caller's pr_MsgPort as reply port; a synchronous call
// (DoPkt included) takes its own reply and leaves other replies queued.
void SendPkt(struct DosPacket* packet, struct MsgPort* port, struct MsgPort* replyPort);
struct DosPacket* WaitPkt(void);
void ReplyPkt(struct DosPacket* packet, SIPTR result1, SIPTR result2);
SIPTR DoPkt(struct MsgPort* port, LONG action, SIPTR arg1, SIPTR arg2, SIPTR arg3, SIPTR arg4, SIPTR arg5);

#endif
