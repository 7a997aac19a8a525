#pragma once

#include <string>

namespace AOS::Dos {

// The drawer a path names, as a person should read it: absolutePath() with
// its parent references taken (a "/" at the start of the part after the
// volume, each "/" after the one that ends a name), so that "/tmp/x" typed
// in "Work:build/bin" reads "Work:build/tmp/x". A path whose references go
// above its volume, and an empty path, stay as absolutePath() gives them.
std::string resolvedPath(const std::string& path);

}  // namespace AOS::Dos
