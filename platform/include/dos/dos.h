#ifndef DOS_DOS_H
#define DOS_DOS_H

// dos.library's basic types and constants. Return conventions: calls that
// succeed or fail return DOSTRUE (-1) or DOSFALSE (0) and leave the reason in
// IoErr(); Open and Lock return 0 on failure; Read/Write return -1.

#include <exec/types.h>

#define DOSTRUE  (-1L)
#define DOSFALSE (0L)

// Open modes
#define MODE_OLDFILE   1005  // an existing file
#define MODE_NEWFILE   1006  // a new file, replacing an old one
#define MODE_READWRITE 1004  // an old file, or a new one when missing

// Seek modes
#define OFFSET_BEGINNING (-1)
#define OFFSET_CURRENT   0
#define OFFSET_END       1
#define OFFSET_BEGINING  OFFSET_BEGINNING

// Lock modes
#define SHARED_LOCK    (-2)
#define ACCESS_READ    (-2)
#define EXCLUSIVE_LOCK (-1)
#define ACCESS_WRITE   (-1)

#define BITSPERBYTE 8
#define BYTESPERLONG 4
#define MAXINT 0x7FFFFFFF
#define MININT 0x80000000

struct DateStamp {
    LONG ds_Days;    // days since 1 January 1978
    LONG ds_Minute;  // minutes past midnight
    LONG ds_Tick;    // ticks (1/50 s) past the minute
};
#define TICKS_PER_SECOND 50

// Entry types (fib_DirEntryType, ExAll's ed_Type): negative for files.
#define ST_ROOT      1
#define ST_USERDIR   2
#define ST_SOFTLINK  3
#define ST_LINKDIR   4
#define ST_FILE      (-3)
#define ST_LINKFILE  (-4)
#define ST_PIPEFILE  (-5)

// MakeLink's kinds.
#define LINK_HARD 0
#define LINK_SOFT 1

struct FileInfoBlock {
    LONG fib_DiskKey;       // stand-in: position of the next ExNext
    LONG fib_DirEntryType;  // ST_ type
    char fib_FileName[108];
    LONG fib_Protection;
    LONG fib_EntryType;
    LONG fib_Size;          // clipped to 0x7FFFFFFF; fib_Size64 has the whole size
    LONG fib_NumBlocks;
    struct DateStamp fib_Date;
    char fib_Comment[80];
    UWORD fib_OwnerUID;
    UWORD fib_OwnerGID;
    QUAD fib_Size64;        // stand-in extension
    char fib_Reserved[24];
};

// Protection bits: set means NOT allowed for the owner bits RWED.
#define FIBB_OTR_READ    15
#define FIBB_OTR_WRITE   14
#define FIBB_OTR_EXECUTE 13
#define FIBB_OTR_DELETE  12
#define FIBB_GRP_READ    11
#define FIBB_GRP_WRITE   10
#define FIBB_GRP_EXECUTE 9
#define FIBB_GRP_DELETE  8
#define FIBB_SCRIPT      6
#define FIBB_PURE        5
#define FIBB_ARCHIVE     4
#define FIBB_READ        3
#define FIBB_WRITE       2
#define FIBB_EXECUTE     1
#define FIBB_DELETE      0
#define FIBF_SCRIPT   (1 << FIBB_SCRIPT)
#define FIBF_PURE     (1 << FIBB_PURE)
#define FIBF_ARCHIVE  (1 << FIBB_ARCHIVE)
#define FIBF_READ     (1 << FIBB_READ)
#define FIBF_WRITE    (1 << FIBB_WRITE)
#define FIBF_EXECUTE  (1 << FIBB_EXECUTE)
#define FIBF_DELETE   (1 << FIBB_DELETE)

// Break signals (exec signal bits 12..15)
#define SIGBREAKB_CTRL_C 12
#define SIGBREAKB_CTRL_D 13
#define SIGBREAKB_CTRL_E 14
#define SIGBREAKB_CTRL_F 15
#define SIGBREAKF_CTRL_C (1UL << SIGBREAKB_CTRL_C)
#define SIGBREAKF_CTRL_D (1UL << SIGBREAKB_CTRL_D)
#define SIGBREAKF_CTRL_E (1UL << SIGBREAKB_CTRL_E)
#define SIGBREAKF_CTRL_F (1UL << SIGBREAKB_CTRL_F)

// Return codes
#define RETURN_OK    0
#define RETURN_WARN  5
#define RETURN_ERROR 10
#define RETURN_FAIL  20

// IoErr() codes
#define ERROR_NO_FREE_STORE          103
#define ERROR_TASK_TABLE_FULL        105
#define ERROR_BAD_TEMPLATE           114
#define ERROR_BAD_NUMBER             115
#define ERROR_REQUIRED_ARG_MISSING   116
#define ERROR_KEY_NEEDS_ARG          117
#define ERROR_TOO_MANY_ARGS          118
#define ERROR_UNMATCHED_QUOTES       119
#define ERROR_LINE_TOO_LONG          120
#define ERROR_FILE_NOT_OBJECT        121
#define ERROR_INVALID_RESIDENT_LIBRARY 122
#define ERROR_NO_DEFAULT_DIR         201
#define ERROR_OBJECT_IN_USE          202
#define ERROR_OBJECT_EXISTS          203
#define ERROR_DIR_NOT_FOUND          204
#define ERROR_OBJECT_NOT_FOUND       205
#define ERROR_BAD_STREAM_NAME        206
#define ERROR_OBJECT_TOO_LARGE       207
#define ERROR_ACTION_NOT_KNOWN       209
#define ERROR_INVALID_COMPONENT_NAME 210
#define ERROR_INVALID_LOCK           211
#define ERROR_OBJECT_WRONG_TYPE      212
#define ERROR_DISK_NOT_VALIDATED     213
#define ERROR_DISK_WRITE_PROTECTED   214
#define ERROR_RENAME_ACROSS_DEVICES  215
#define ERROR_DIRECTORY_NOT_EMPTY    216
#define ERROR_TOO_MANY_LEVELS        217
#define ERROR_DEVICE_NOT_MOUNTED     218
#define ERROR_SEEK_ERROR             219
#define ERROR_COMMENT_TOO_BIG        220
#define ERROR_DISK_FULL              221
#define ERROR_DELETE_PROTECTED       222
#define ERROR_WRITE_PROTECTED        223
#define ERROR_READ_PROTECTED         224
#define ERROR_NOT_A_DOS_DISK         225
#define ERROR_NO_DISK                226
#define ERROR_NO_MORE_ENTRIES        232
#define ERROR_IS_SOFT_LINK           233
#define ERROR_OBJECT_LINKED          234
#define ERROR_BAD_HUNK               235
#define ERROR_NOT_IMPLEMENTED        236
#define ERROR_RECORD_NOT_LOCKED      240
#define ERROR_LOCK_COLLISION         241
#define ERROR_LOCK_TIMEOUT           242
#define ERROR_UNLOCK_ERROR           243
#define ERROR_BREAK                  304

// A lock as the file system keeps it. Opaque to programs: compare BPTRs only.
struct FileLock {
    BPTR fl_Link;
    IPTR fl_Key;
    LONG fl_Access;
    struct MsgPort* fl_Task;
    BPTR fl_Volume;
};

#endif
