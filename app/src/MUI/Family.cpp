/*
 * Sends a family object the methods that link or unlink a child, returning the wrapper for
 * chaining.
 */
#include "MUI/Family.hpp"

namespace MUI {

Family& Family::Insert(const Root& child, const Root& predecessor)
{
    DoMethod(muiObject, MUIM_Family_Insert, child.object(), predecessor.object());
    return *this;
}

Family& Family::Remove(const Root& child)
{
    DoMethod(muiObject, MUIM_Family_Remove, child.object());
    return *this;
}

}  // namespace MUI
