#ifndef DOS_EXALL_H
#define DOS_EXALL_H

// ExAll: fills a buffer with a linked chain of ExAllData records (ed_Next),
// names stored in the buffer after the records. Call until it returns
// DOSFALSE; then IoErr() is ERROR_NO_MORE_ENTRIES when the scan is complete.
// eac_Entries is the count of this call's records. eac_MatchString, when set,
// is a pattern compiled by ParsePatternNoCase: only matching names are given.
// "." and ".." never appear.

#include <exec/types.h>
struct Hook;

#define ED_NAME       1
#define ED_TYPE       2
#define ED_SIZE       3
#define ED_PROTECTION 4
#define ED_DATE       5
#define ED_COMMENT    6
#define ED_OWNER      7

struct ExAllData {
    struct ExAllData* ed_Next;
    UBYTE* ed_Name;
    LONG ed_Type;
    ULONG ed_Size;
    ULONG ed_Prot;
    ULONG ed_Days;
    ULONG ed_Mins;
    ULONG ed_Ticks;
    UBYTE* ed_Comment;
    UWORD ed_OwnerUID;
    UWORD ed_OwnerGID;
};

struct ExAllControl {
    ULONG eac_Entries;
    IPTR eac_LastKey;          // the scan's position; 0 before the first call
    UBYTE* eac_MatchString;
    struct Hook* eac_MatchFunc;  // not supported: ignored
};

#endif
