#ifndef PROTO_DATATYPES_H
#define PROTO_DATATYPES_H

// ObtainDataTypeA(DTST_FILE, lock, tags) returns a descriptor to release with
// ReleaseDataType, or NULL when the object is not a readable file (IoErr
// set). NewDTObjectA(name, tags) returns an opaque object describing the
// file name (NULL when it cannot be read); DisposeDTObject frees it.

#include <datatypes/datatypes.h>
#include <exec/libraries.h>
#include <exec/tagcall.h>
#include <intuition/classusr.h>

extern struct Library* DataTypesBase;

struct DataType* ObtainDataTypeA(ULONG type, APTR handle, const struct TagItem* attrs);
void ReleaseDataType(struct DataType* dt);
Object* NewDTObjectA(APTR name, const struct TagItem* attrs);
void DisposeDTObject(Object* o);
template <typename... A>
inline struct DataType* ObtainDataType(ULONG type, APTR handle, A... tags) {
    standin_tagcall::TagList<sizeof...(A)> list(tags...);
    return ObtainDataTypeA(type, handle, list.get());
}
template <typename... A>
inline Object* NewDTObject(APTR name, A... tags) {
    standin_tagcall::TagList<sizeof...(A)> list(tags...);
    return NewDTObjectA(name, list.get());
}

#endif
