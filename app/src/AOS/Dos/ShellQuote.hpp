#pragma once

#include <string>

namespace AOS::Dos {

// The text as one argument of a shell command line: enclosed in double quotes,
// with a star written "**", a double quote "*\"", a line feed "*n" and an
// escape "*e". Whatever the text holds (blanks, quotes, ">", ";", "$(...)"),
// the shell hands it to the command unchanged, as exactly one argument; the
// empty text becomes an empty argument. A NUL byte cannot travel in a command
// line: the text ends there.
std::string quoteArgument(const std::string& text);

}  // namespace AOS::Dos
