#ifndef PROTO_MUIMASTER_H
#define PROTO_MUIMASTER_H

// muimaster.library (version 20).

#include <exec/types.h>
#include <libraries/mui.h>
#include <intuition/wordargs.h>
#include <utility/tagitem.h>

struct Library;
// The process-wide base; the program opens it with OpenLibrary.
extern struct Library *MUIMasterBase;

#define MUIMASTER_NAME "muimaster.library"
#define MUIMASTER_VMIN 20

// NewObjectA of the registered class of that name. An unknown name gives
// NULL (and is recorded as a protocol error).
Object *MUI_NewObjectA(ClassID className, struct TagItem *tags);
void MUI_DisposeObject(Object *obj);
// The registered class of that name, or NULL.
struct IClass *MUI_GetClass(ClassID className);
// A subclass of superName (or of superMcc's class) with dataSize bytes of
// instance data. On Linux the dispatcher is the address of the native
// dispatcher function; NULL passes every method to the superclass.
struct MUI_CustomClass *MUI_CreateCustomClass(struct Library *base, ClassID superName,
                                              struct MUI_CustomClass *superMcc, ULONG dataSize,
                                              const void *dispatcher);
// TRUE when freed; FALSE (and a protocol error) while objects or subclasses
// of the class live.
BOOL MUI_DeleteCustomClass(struct MUI_CustomClass *mcc);
// MUI's standard objects (MUIO_*); params are the type's words.
Object *MUI_MakeObjectA(LONG type, IPTR *params);

// A modal requester: the body is format over the words of params (%s %ld
// %lu %lx %d %u %x %c %%); gadgets are '|'-separated labels with '_' before
// the key. Returns the chosen gadget: 1, 2 ... from the left, the rightmost
// 0. Headless, the answer comes from the driver's queue.
LONG MUI_RequestA(Object *app, Object *window, ULONG flags, CONST_STRPTR title, CONST_STRPTR gadgets,
                  CONST_STRPTR format, APTR params);

template <typename... A>
inline LONG MUI_Request(Object *app, Object *window, ULONG flags, CONST_STRPTR title, CONST_STRPTR gadgets,
                        CONST_STRPTR format, A... params)
{
    IPTR words[] = {toIPTR(params)..., 0};
    return MUI_RequestA(app, window, flags, title, gadgets, format, words);
}

template <typename... A>
inline Object *MUI_NewObject(ClassID className, A... tags)
{
    auto items = makeTagArray(tags...);
    return MUI_NewObjectA(className, items.data());
}

template <typename... A>
inline Object *MUI_MakeObject(LONG type, A... params)
{
    IPTR words[] = {toIPTR(params)..., 0};
    return MUI_MakeObjectA(type, words);
}

#endif
