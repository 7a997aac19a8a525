/*
 * Wraps the HostPath call so that callers pass and receive std::string.
 */
#include "AOS/Dos/HostPath.hpp"

#include <dos/hostpath.h>

namespace AOS::Dos {

std::string hostPath(const std::string& platformPath)
{
    return HostPath(platformPath.c_str());
}

}  // namespace AOS::Dos
