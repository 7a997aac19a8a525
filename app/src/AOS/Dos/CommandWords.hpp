#pragma once

#include <string>
#include <vector>

namespace AOS::Dos {

// The words of each command of a command line as the shell parts them
// (quoting taken off, redirections left out), in order; none when the line
// does not parse.
std::vector<std::vector<std::string>> commandWords(const std::string& line);

}  // namespace AOS::Dos
