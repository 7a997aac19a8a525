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

// A file of a drawer as one quoted argument of a command run in that drawer,
// named so that nothing but that file can be read from it: a name holding a
// ":" (which would be read as a volume) by its full path, a name beginning
// with "-" (which a program would read as an option) after "./".
std::string fileArgument(const std::string& directory, const std::string& path);

}  // namespace AOS::Dos
