#pragma once

#include <string>

namespace AOS::Dos {

// The command a host program (git) runs as its editor to show a file in the
// platform's text editor, in a window of its own while the host program goes
// on; empty, with `why` set to the editor's error line, when no editor can
// be shown.
std::string hostEditorCommand(std::string& why);

}  // namespace AOS::Dos
