#pragma once

#include <utility/hooks.h>

namespace MUI {

// The display hook of a list whose entries are texts from outside the
// program (file and drawer names, paths): each entry is shown through
// literalText, so none of its escapes or invisible characters is obeyed,
// while the entry itself, which the list's users read back and act on,
// stays as given. The title row is empty.
const struct Hook* literalDisplayHook();

}  // namespace MUI
