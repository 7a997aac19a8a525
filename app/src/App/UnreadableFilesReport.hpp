#pragma once

namespace Components {
class AbstractRoot;
}

// Says once, in a requester over the component and in an error line of the
// output log, which of the program's own files (settings, repository list)
// exists but could not be read and why, and keeps each such file aside at
// once, saying where; the program then goes on with the defaults or the
// empty list. Nothing is shown when every file was read.
void reportUnreadableFiles(const Components::AbstractRoot& component);
