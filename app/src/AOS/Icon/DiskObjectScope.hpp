#pragma once

#include <string>

struct DiskObject;

namespace AOS::Icon {

// The icon of a program or file (GetDiskObject; name without ".info").
// Always throws std::runtime_error when the icon cannot be read.
class DiskObjectScope {
public:
    explicit DiskObjectScope(const std::string& name);
    ~DiskObjectScope();

    DiskObjectScope(const DiskObjectScope&) = delete;
    DiskObjectScope& operator=(const DiskObjectScope&) = delete;

    DiskObject* icon() const { return diskObject; }

    // Whether the icon's tool types hold the tool type name.
    bool findToolType(const std::string& name) const;
    // The tool type's value ("NAME=value"), empty when absent.
    std::string toolTypeValue(const std::string& name) const;

private:
    DiskObject* diskObject;
};

}  // namespace AOS::Icon
