/*
 * Constants and records for identifying what kind of data something holds: a DataType leads
 * through dtn_Header to a DataTypeHeader, whose dth_GroupID is one of the GID_ codes built by
 * MAKE_ID, so a kind is tested by comparing one number.
 */
#ifndef DATATYPES_DATATYPES_H
#define DATATYPES_DATATYPES_H

// datatypes.library: a file's datatype (group and name) comes from the
// host's libmagic.

#include <exec/types.h>
#include <exec/nodes.h>
#include <utility/tagitem.h>

// The first character lands in the top byte: 't','e','x','t' gives 0x74657874. Each cast comes
// before its shift, so a character of 0x80 or above in the first place does not shift into the
// sign of an int.
#define MAKE_ID(a, b, c, d) \
    ((ULONG)(a) << 24 | (ULONG)(b) << 16 | (ULONG)(c) << 8 | (ULONG)(d))

#define GID_SYSTEM     MAKE_ID('s', 'y', 's', 't')
#define GID_TEXT       MAKE_ID('t', 'e', 'x', 't')
#define GID_DOCUMENT   MAKE_ID('d', 'o', 'c', 'u')
#define GID_SOUND      MAKE_ID('s', 'o', 'u', 'n')
#define GID_INSTRUMENT MAKE_ID('i', 'n', 's', 't')
#define GID_MUSIC      MAKE_ID('m', 'u', 's', 'i')
#define GID_PICTURE    MAKE_ID('p', 'i', 'c', 't')
#define GID_ANIMATION  MAKE_ID('a', 'n', 'i', 'm')
#define GID_MOVIE      MAKE_ID('m', 'o', 'v', 'i')

// ObtainDataTypeA source types
#define DTST_RAM       1
#define DTST_FILE      2  // handle is a lock
#define DTST_CLIPBOARD 3
#define DTST_HOTLINK   4
#define DTST_MEMORY    5

struct DataTypeHeader {
    STRPTR dth_Name;      // descriptive name
    STRPTR dth_BaseName;  // base name ("ascii", "png", ...)
    STRPTR dth_Pattern;
    WORD* dth_Mask;
    ULONG dth_GroupID;    // GID_
    ULONG dth_ID;
    // Number of WORDs dth_Mask points to; the pointer itself carries no length.
    WORD dth_MaskLen;
    WORD dth_Pad;
    UWORD dth_Flags;
    UWORD dth_Priority;
};

struct DataType {
    // An exec Node can be linked into one list at a time, so two nodes let one DataType sit in two
    // lists at once.
    struct Node dtn_Node1;
    struct Node dtn_Node2;
    struct DataTypeHeader* dtn_Header;
    APTR dtn_Private;
};

// NewDTObjectA tags (ours)
#define DTA_Dummy      (TAG_USER + 0x1000)
// Counted from TAG_USER, which keeps these clear of control tags such as TAG_DONE; DTA_GroupID,
// for example, is TAG_USER + 0x1004.
#define DTA_SourceType (DTA_Dummy + 1)
#define DTA_Handle     (DTA_Dummy + 2)
#define DTA_DataType   (DTA_Dummy + 3)
#define DTA_GroupID    (DTA_Dummy + 4)

#endif
