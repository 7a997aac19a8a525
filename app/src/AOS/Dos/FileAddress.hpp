#pragma once

#include <string>

namespace AOS::Dos {

// The file:// address of a platform path, as a browser opens it: the host
// path with every byte outside the unreserved characters and "/"
// percent-encoded, so that a blank, "#", "?" or "%" in a drawer's name
// stays part of the path.
std::string fileAddress(const std::string& platformPath);

}  // namespace AOS::Dos
