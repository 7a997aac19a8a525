#ifndef PROTO_ASL_H
#define PROTO_ASL_H

// AllocAslRequest returns NULL for an unknown type or when an allocation
// failure is injected. Only ASL_FileRequest is supported.

#include <libraries/asl.h>
#include <exec/libraries.h>
#include <exec/tagcall.h>

extern struct Library* AslBase;

APTR AllocAslRequest(ULONG reqType, const struct TagItem* tagList);
void FreeAslRequest(APTR requester);
template <typename... A>
inline APTR AllocAslRequestTags(ULONG reqType, A... tags) {
    standin_tagcall::TagList<sizeof...(A)> list(tags...);
    return AllocAslRequest(reqType, list.get());
}

#endif
