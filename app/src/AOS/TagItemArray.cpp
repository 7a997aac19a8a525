/*
 * Turns a list of tag items into the terminated array that platform calls read; an empty list
 * gives the terminator alone.
 */
#include "AOS/TagItemArray.hpp"

TagItemArray toTagItemArray(const std::vector<AOS::TagItemObject>& items)
{
    TagItemArray array = std::make_unique<struct TagItem[]>(items.size() + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        array[i] = items[i].toTagItem();
    }
    array[items.size()] = {TAG_DONE, 0};
    return array;
}

void deleteTagItemArray(TagItemArray& array)
{
    array.reset();
}
