#pragma once

#include <cstddef>
#include <string>

// A repository's own ".gitignore": exactly that name in the repository's
// drawer (a name that differs in case or encoding is another file), read and
// written only while it is a plain file there, as git itself reads it only
// then. A link (which could lead to any file of the user's) or any other
// kind of entry is neither read nor written.
namespace GitIgnoreFile {

// Above this the file is not taken into the program's editor or appended
// to; git's own patterns never come near it.
constexpr std::size_t SizeLimit = 4 * 1024 * 1024;

enum class State {
    Read,     // the text is the file's
    Missing,  // no entry of that name
    Refused,  // not a plain file, too large or unreadable: see reason
};

struct Reading {
    State state = State::Missing;
    std::string text;
    std::string reason;  // for Refused: the path and why
};

// The file's name in the repository's drawer.
inline const std::string Name = ".gitignore";

// The platform path, for messages.
std::string path(const std::string& repositoryPath);

Reading read(const std::string& repositoryPath);

// Replaces the file's text, creating the file when it is missing: written
// whole beside it and swapped in, so that a write that fails leaves the old
// rules as they were. False with the path and why in reason.
bool write(const std::string& repositoryPath, const std::string& text, std::string& reason);

}  // namespace GitIgnoreFile
