/*
 * Answers lookup, size and iteration by calling the table's source function each time; the object
 * holds no strings, and whichever call comes first makes the source build them.
 */
#include "Core/Text/StringTable.hpp"

#include <stdexcept>

namespace Text {

const std::string& StringTable::operator[](std::size_t index) const
{
    const Entries all = source();
    // Labels has 268 entries, so index 268 throws and 267 is the last one allowed. A negative
    // number converts to a huge std::size_t and throws too.
    if (index >= all.size())
        throw std::out_of_range("const std::string& Text::StringTable::operator[](std::size_t) const index "
                                + std::to_string(index) + " out of range (size " + std::to_string(all.size())
                                + ")");
    return all[index];
}

std::size_t StringTable::size() const
{
    return source().size();
}

StringTable::Entries StringTable::entries() const
{
    return source();
}

StringTable::Entries::iterator StringTable::begin() const
{
    // begin() and end() call the source separately, so a source has to return the same array every
    // time for the two to form one range.
    return source().begin();
}

StringTable::Entries::iterator StringTable::end() const
{
    return source().end();
}

}  // namespace Text
