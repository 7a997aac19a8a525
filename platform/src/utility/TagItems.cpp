/*
 * Walks tag lists and resolves their control tags, so callers see only ordinary items. FindTagItem
 * repeats NextTagItem on its own cursor and GetTagData builds on it, so the first match wins and a
 * null list finds nothing.
 */
#include <proto/utility.h>

const struct TagItem* NextTagItem(const struct TagItem** tagListPtr)
{
    if (tagListPtr == nullptr) {
        return nullptr;
    }
    const struct TagItem* item = *tagListPtr;
    while (item != nullptr) {
        switch (item->ti_Tag) {
        case TAG_DONE:
            item = nullptr;
            break;
        case TAG_IGNORE:
            ++item;
            break;
        case TAG_MORE:
            // Continues in another list and never returns to this one; a null pointer ends the
            // walk.
            item = reinterpret_cast<const struct TagItem*>(item->ti_Data);
            break;
        case TAG_SKIP:
            // A count of 2 moves three items on: this one and the two it hides.
            item += 1 + item->ti_Data;
            break;
        default:
            *tagListPtr = item + 1;
            return item;
        }
    }
    *tagListPtr = nullptr;
    return nullptr;
}

struct TagItem* NextTagItem(struct TagItem** tagListPtr)
{
    // The walk never writes through the items; the const form does the work.
    return const_cast<struct TagItem*>(NextTagItem(const_cast<const struct TagItem**>(tagListPtr)));
}

struct TagItem* FindTagItem(Tag tagValue, const struct TagItem* tagList)
{
    const struct TagItem* state = tagList;
    while (const struct TagItem* item = NextTagItem(&state)) {
        if (item->ti_Tag == tagValue) {
            return const_cast<struct TagItem*>(item);
        }
    }
    return nullptr;
}

// A tag present with data 0 yields 0, not the default.
IPTR GetTagData(Tag tagValue, IPTR defaultValue, const struct TagItem* tagList)
{
    const struct TagItem* item = FindTagItem(tagValue, tagList);
    return item != nullptr ? item->ti_Data : defaultValue;
}
