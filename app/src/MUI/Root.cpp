/*
 * Holds the null check and the single write path of the wrappers: set() turns its value into a
 * word and ends in setWord().
 */
#include "MUI/Root.hpp"

#include <stdexcept>

namespace MUI {

Root::Root(const Object* object) : muiObject(const_cast<Object*>(object))
{
    if (object == nullptr) {
        throw std::invalid_argument("MUI::Root::Root(const Object*) mui object is nullptr!");
    }
}

void Root::setWord(ULONG attribute, IPTR word) const
{
    // TAG_DONE ends the list; without it SetAttrsA would read past the array.
    struct TagItem tags[] = {{attribute, word}, {TAG_DONE, 0}};
    SetAttrsA(muiObject, tags);
}

}  // namespace MUI
