#pragma once

#include <exec/types.h>

namespace AOS::Dos {

// The open mode of a file: MODE_OLDFILE (1005, an existing file, for
// reading) or MODE_NEWFILE (1006, a new file replacing an old one). Built
// implicitly from the platform's constants.
struct OpenMode {
    LONG value;

    constexpr OpenMode(LONG mode)
        : value(mode)
    {
    }
};

}  // namespace AOS::Dos
