#pragma once

#include <string>

namespace AOS::Dos {

// The path under which the host's C++ file streams reach a platform path.
// Every std::ifstream/std::ofstream of a platform path goes through this:
// on the host, "PROGDIR:x" would otherwise name a relative file.
std::string hostPath(const std::string& platformPath);

}  // namespace AOS::Dos
