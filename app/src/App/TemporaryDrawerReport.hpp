#pragma once

namespace Components {
class AbstractRoot;
}

// Says once, in a requester over the component and in an error line of the
// output log, that the program's private temporary drawer T: could not be
// made and why: the views' files, a commit's message file and the links
// that keep git in a drawer whose path holds ":" then cannot be written.
// Nothing is shown when T: is there.
void reportTemporaryDrawer(const Components::AbstractRoot& component);
