/*
 * Builds a list entry and prints it; std::hex stays in force on a stream, so toString returns to
 * decimal after the address.
 */
#include "Core/Repository.hpp"

#include <cstdint>
#include <sstream>

Repository::Repository(const std::string& name, const std::string& path, Kind kind)
    : name(name), path(path), kind(kind)
{
}

std::string Repository::toString() const
{
    std::ostringstream text;
    text << "[0x" << std::hex << reinterpret_cast<std::uintptr_t>(this) << std::dec << "] Active=" << (active ? 1 : 0)
         << " Name=" << name << " Path=" << path;
    return text.str();
}
