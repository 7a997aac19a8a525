#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H

// intuition.library's object calls.

#include <exec/types.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <intuition/intuition.h>
#include <intuition/wordargs.h>
#include <utility/tagitem.h>

struct Library;
extern struct Library *IntuitionBase;

// Creates an object of the class (given by pointer, or by public name when
// classPtr is NULL). NULL when the class refuses.
Object *NewObjectA(struct IClass *classPtr, ClassID classID, struct TagItem *tags);
// Disposes the object and everything it owns. NULL does nothing.
void DisposeObject(Object *obj);
// Sends OM_SET; returns its result.
IPTR SetAttrsA(Object *obj, struct TagItem *tags);
// Sends OM_GET into *storage; returns its result (0 for a NULL object).
ULONG GetAttr(ULONG attrID, Object *obj, IPTR *storage);
// Walks an exec list of objects linked through their header nodes:
// *objectPtrPtr starts as the list's head node.
APTR NextObject(APTR objectPtrPtr);
void ModifyIDCMP(struct Window *window, ULONG flags);

template <typename... A>
inline Object *NewObject(struct IClass *classPtr, ClassID classID, A... tags)
{
    auto items = makeTagArray(tags...);
    return NewObjectA(classPtr, classID, items.data());
}

template <typename... A>
inline IPTR SetAttrs(Object *obj, A... tags)
{
    auto items = makeTagArray(tags...);
    return SetAttrsA(obj, items.data());
}

#endif
