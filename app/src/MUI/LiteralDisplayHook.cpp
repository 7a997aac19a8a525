#include "MUI/LiteralDisplayHook.hpp"

#include <string>

#include <exec/types.h>

#include "AOS/SafeFormat.hpp"

namespace MUI {

namespace {

IPTR display(struct Hook*, APTR array, APTR entry)
{
    // The toolkit copies a row's texts before it asks for the next one.
    static std::string shown;
    shown = entry != nullptr ? literalText(static_cast<const char*>(entry)) : std::string();
    static_cast<STRPTR*>(array)[0] = shown.data();
    return 0;
}

}  // namespace

const struct Hook* literalDisplayHook()
{
    static const struct Hook hook{{nullptr, nullptr}, HookEntry, display, nullptr};
    return &hook;
}

}  // namespace MUI
