#ifndef INTUITION_CLASSUSR_H
#define INTUITION_CLASSUSR_H

// The object system's user view: objects, messages and the root methods.

#include <exec/types.h>
#include <utility/tagitem.h>

// An object is known only by address; its header lies just before it
// (intuition/classes.h).
struct Object_;
typedef struct Object_ Object;

typedef CONST_STRPTR ClassID;

// A message is an array of pointer-wide words whose first word is the method
// id. Every message structure declares its fields IPTR-wide.
typedef struct MsgHeader {
    IPTR MethodID;
} *Msg;

#define OM_NEW     0x101UL
#define OM_DISPOSE 0x102UL
#define OM_SET     0x103UL
#define OM_GET     0x104UL

struct GadgetInfo;

struct opSet {
    IPTR MethodID;
    struct TagItem *ops_AttrList;
    struct GadgetInfo *ops_GInfo;
};

struct opGet {
    IPTR MethodID;
    IPTR opg_AttrID;
    IPTR *opg_Storage;
};

#endif
