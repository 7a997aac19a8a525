#pragma once

// Where a test queues the answers of the toolkit's dialogs, a person gives
// them in the desktop's own dialogs. The desktop host fills these when it
// starts; left empty, every dialog stays headless (the driver's queues).
// The requester and pop-up calls run on the GUI task and return when the
// person has answered; the clipboard call may come from any task.

#include <functional>
#include <string>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/inspector.h>

namespace standin::desktop {

struct DialogHost {
    // A requester with no queued answer: shown as a modal dialog. Gives the
    // gadget's result (gadgets count 1, 2 ... from the left, the rightmost
    // is 0; closing the dialog answers 0).
    std::function<LONG(const sim::RequesterRecord &requester)> request;
    // A pop-up menu with no queued answer, shown at the pointer over the
    // parent object's window (parent may be NULL). Gives the index of the
    // chosen item in the record, or -1 when it was dismissed.
    std::function<int(const sim::PopupRecord &menu, Object *parent)> popup;
    // A text written to clipboard.device's unit 0 (as an FTXT clip).
    std::function<void(const std::string &text)> clipboardText;
};

void setDialogHost(DialogHost host);
const DialogHost &dialogHost();

}  // namespace standin::desktop
