#ifndef UTILITY_TAGITEM_H
#define UTILITY_TAGITEM_H

#include <exec/types.h>

typedef ULONG Tag;

struct TagItem {
    Tag ti_Tag;
    IPTR ti_Data;  // pointer-sized: tag values carry addresses
};

#define TAG_DONE   0UL  // terminates the list
#define TAG_END    0UL
#define TAG_IGNORE 1UL  // ignore this item
#define TAG_MORE   2UL  // ti_Data continues with another list
#define TAG_SKIP   3UL  // skip this and the next ti_Data items
#define TAG_USER   (1UL << 31)

#endif
