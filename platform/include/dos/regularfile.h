#ifndef DOS_REGULARFILE_H
#define DOS_REGULARFILE_H

// Stand-in extension. A file of the user's working tree, read or written
// only when it is a plain file there: never through a symbolic link (a link
// into the user's home must not be followed), never blocking on a FIFO or a
// device, and never read beyond a bound. Host paths.

#include <cstddef>
#include <string>

namespace RegularFile {

enum class Kind {
    Missing,
    Regular,
    Link,   // a symbolic link, whatever it leads to
    Other,  // a drawer, FIFO, device or socket
};

struct Reading {
    Kind kind = Kind::Missing;
    std::string text;    // the first bytes, at most the limit
    bool cut = false;    // the file holds more than the limit
    std::string reason;  // the system's text when a regular file failed
};

// Reads up to limit bytes of the path when it is a regular file.
Reading read(const std::string& hostPath, std::size_t limit);

// Replaces the contents of the path with the text when it is a regular file
// or missing (then created). False with the kind found, and for a failure of
// the system its text in reason.
bool write(const std::string& hostPath, const std::string& text, Kind& kind, std::string& reason);

// The text a symbolic link holds (its target as written), empty when the
// path is no link.
std::string linkTarget(const std::string& hostPath);

}  // namespace RegularFile

#endif
