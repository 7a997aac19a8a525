#ifndef INTUITION_CLASSES_H
#define INTUITION_CLASSES_H

// Classes of the object system. A class has a native dispatcher, a
// superclass and a block of instance data inside each of its objects; the
// blocks of a class chain follow each other, each aligned to 16 bytes.

#include <exec/types.h>
#include <exec/nodes.h>
#include <intuition/classusr.h>

struct IClass;
typedef IPTR (*ClassDispatcher)(struct IClass *cl, Object *obj, Msg msg);

struct IClass {
    ClassDispatcher cl_Dispatcher;
    struct IClass *cl_Super;
    ClassID cl_ID;            // a name or NULL; the owner may set it
    ULONG cl_InstOffset;      // offset of this class's block from the object
    ULONG cl_InstSize;        // size of this class's block
    IPTR cl_UserData;         // free for the class's owner
    ULONG cl_SubclassCount;   // live subclasses
    ULONG cl_ObjectCount;     // live objects of exactly this class
    ULONG cl_Flags;
    APTR cl_Private;          // the toolkit's own; never touched by owners
};
typedef struct IClass Class;

// The hidden header before every object.
struct _Object {
    struct MinNode o_Node;
    struct IClass *o_Class;
};

#define _OBJ(o) ((struct _Object *)(o))
#define BASEOBJECT(o) ((Object *)(_OBJ(o) + 1))
#define _OBJECT(o) (_OBJ(o) - 1)
#define OCLASS(o) ((_OBJECT(o))->o_Class)
#define INST_DATA(cl, o) ((APTR)(((UBYTE *)(o)) + (cl)->cl_InstOffset))
#define SIZEOF_INSTANCE(cl) ((cl)->cl_InstOffset + (cl)->cl_InstSize)

#endif
