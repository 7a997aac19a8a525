#ifndef PROTO_UTILITY_H
#define PROTO_UTILITY_H

// utility.library: tag-list walking and case-insensitive comparison.
//
// NextTagItem(&state) returns the next ordinary item of a list and follows the
// control items on the way: TAG_IGNORE is passed over, TAG_SKIP passes over
// itself and the next ti_Data items, TAG_MORE continues with the list its
// ti_Data points to (a null continuation ends the walk). At TAG_DONE it
// returns NULL and leaves the state NULL, so further calls keep returning
// NULL. A null state or list is an empty list.
// GetTagData / FindTagItem look a tag up the same way (first match wins).
// Case folding covers ASCII and the Latin-1 letters.

#include <exec/types.h>
#include <utility/tagitem.h>

struct TagItem* NextTagItem(struct TagItem** tagListPtr);
const struct TagItem* NextTagItem(const struct TagItem** tagListPtr);
struct TagItem* FindTagItem(Tag tagValue, const struct TagItem* tagList);
IPTR GetTagData(Tag tagValue, IPTR defaultValue, const struct TagItem* tagList);

LONG Stricmp(CONST_STRPTR string1, CONST_STRPTR string2);
LONG Strnicmp(CONST_STRPTR string1, CONST_STRPTR string2, LONG length);
UBYTE ToUpper(ULONG character);
UBYTE ToLower(ULONG character);

#endif
