#pragma once

#include <string>

namespace AOS::Dos {

// The path as an absolute platform path, so that a command that runs in
// another drawer (git) and the program's own look-ups name the same drawer.
// A path naming its device, volume or assign ("Work:x") is kept as written;
// one starting with ":" is put on the current drawer's volume; any other
// (empty, relative, or starting with "/" for the parent) is joined to the
// current drawer's full name, which its lock gives in volume form. The rest
// of the text stays as written, so "a//b" still means the parent's "b" on
// the platform's rules. Empty when the current drawer has no name.
std::string absolutePath(const std::string& path);

}  // namespace AOS::Dos
