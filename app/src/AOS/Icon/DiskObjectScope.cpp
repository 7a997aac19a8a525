/*
 * Loads an icon through icon.library and keeps it until destruction. The tool type look-ups search
 * the loaded icon's array, so they do not read the disk again.
 */
#include "AOS/Icon/DiskObjectScope.hpp"

#include <stdexcept>

#include <proto/icon.h>
#include <workbench/workbench.h>

namespace AOS::Icon {

DiskObjectScope::DiskObjectScope(const std::string& name)
    : diskObject(GetDiskObject(name.c_str()))
{
    if (diskObject == nullptr)
        throw std::runtime_error("AOS::Icon::DiskObjectScope::DiskObjectScope(const string&)"
                                 " GetDiskObject("
                                 + name + ") failed!");
}

DiskObjectScope::~DiskObjectScope()
{
    FreeDiskObject(diskObject);
}

bool DiskObjectScope::findToolType(const std::string& name) const
{
    return FindToolType(diskObject->do_ToolTypes, name.c_str()) != nullptr;
}

std::string DiskObjectScope::toolTypeValue(const std::string& name) const
{
    const auto* value = FindToolType(diskObject->do_ToolTypes, name.c_str());
    // Copied because the value points into the icon and would dangle once that is freed. A tool
    // type without a value also gives an empty text; findToolType tells it from an absent one.
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

}  // namespace AOS::Icon
