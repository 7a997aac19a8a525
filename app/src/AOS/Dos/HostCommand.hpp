#pragma once

#include <string>

namespace AOS::Dos {

// Whether the command line, run in the drawer, starts a program of the host
// (which reads host paths only) rather than one of the platform's own
// programs or the shell's built-in commands; "run" and "run DETACH" are
// looked through. False when the drawer cannot be locked.
bool isHostCommand(const std::string& command, const std::string& directory);

// A file of the drawer as one quoted argument of a command run there: for a
// host program its host path, whatever the name holds; for the platform's
// programs as fileArgument names it.
std::string commandFileArgument(const std::string& command, const std::string& directory,
                                const std::string& path);

}  // namespace AOS::Dos
