#ifndef EXEC_LIBRARIES_H
#define EXEC_LIBRARIES_H

#include <exec/nodes.h>

// The base of an open library. OpenLibrary returns the registered base with
// lib_Version set to the version the registry reports.
struct Library {
    struct Node lib_Node;
    UBYTE lib_Flags;
    UBYTE lib_pad;
    UWORD lib_NegSize;
    UWORD lib_PosSize;
    UWORD lib_Version;
    UWORD lib_Revision;
    APTR lib_IdString;
    ULONG lib_Sum;
    UWORD lib_OpenCnt;
};

#define LIBF_SUMMING 1
#define LIBF_CHANGED 2
#define LIBF_SUMUSED 4
#define LIBF_DELEXP  8

#endif
