#pragma once

#include <cstddef>
#include <string>

// A file of the user's working tree, read only while it is a plain file
// there: never through a symbolic link (which could lead to any file of the
// user's), never blocking on a FIFO or a device, never beyond a bound.
// Platform paths.
namespace AOS::Dos::RegularFile {

enum class Kind {
    Missing,
    Regular,
    Link,   // a symbolic link, whatever it leads to
    Other,  // a drawer, FIFO, device or socket
};

// What a failure's IoErr() code says was found at the path.
Kind kindOf(long ioError);

struct Reading {
    Kind kind = Kind::Missing;
    std::string text;    // the first bytes, at most the limit
    bool cut = false;    // the file holds more than the limit
    std::string reason;  // the platform's fault text when a plain file failed
};

// Reads up to limit bytes of the path when it is a plain file.
Reading read(const std::string& platformPath, std::size_t limit);

// The text a symbolic link holds (its target as written), empty when the
// path is no link.
std::string linkTarget(const std::string& platformPath);

}  // namespace AOS::Dos::RegularFile
