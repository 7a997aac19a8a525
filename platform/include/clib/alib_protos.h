#ifndef CLIB_ALIB_PROTOS_H
#define CLIB_ALIB_PROTOS_H

// The link library's method calls. Messages are arrays of IPTR words.

#include <exec/types.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <intuition/wordargs.h>
#include <utility/hooks.h>

// Sends the message to the object's own class. A NULL object gives 0.
IPTR DoMethodA(Object *obj, Msg message);
// Sends the message to cl's superclass. 0 when cl or obj is NULL.
IPTR DoSuperMethodA(struct IClass *cl, Object *obj, Msg message);
// Sends the message to the given class. 0 when cl or obj is NULL.
IPTR CoerceMethodA(struct IClass *cl, Object *obj, Msg message);

template <typename... A>
inline IPTR DoMethod(Object *obj, ULONG methodID, A... args)
{
    IPTR words[] = {static_cast<IPTR>(methodID), toIPTR(args)...};
    return DoMethodA(obj, reinterpret_cast<Msg>(words));
}

template <typename... A>
inline IPTR DoSuperMethod(struct IClass *cl, Object *obj, ULONG methodID, A... args)
{
    IPTR words[] = {static_cast<IPTR>(methodID), toIPTR(args)...};
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(words));
}

template <typename... A>
inline IPTR CoerceMethod(struct IClass *cl, Object *obj, ULONG methodID, A... args)
{
    IPTR words[] = {static_cast<IPTR>(methodID), toIPTR(args)...};
    return CoerceMethodA(cl, obj, reinterpret_cast<Msg>(words));
}

#endif
