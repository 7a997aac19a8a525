#pragma once

#include <map>
#include <memory>
#include <string>

#include <exec/types.h>

#include "MUI/MCC/CustomClassScope.hpp"

namespace MUI {

// The program's custom classes by name, each created on its first request.
// clear() deletes them all (in name order); the destructor at exit deletes
// none and only warns when classes are left.
class CustomClassManagerCore {
public:
    static CustomClassManagerCore& instance();

    // The class registered under the name; created on first request. The
    // first registration under a name wins.
    CustomClassScope* getOrCreate(const std::string& customClassName, const std::string& superClassName,
                                  ULONG instanceSize, const void* dispatcher);
    void clear();
    bool empty() const { return classes.empty(); }

    ~CustomClassManagerCore();

private:
    CustomClassManagerCore() = default;
    std::map<std::string, std::unique_ptr<CustomClassScope>> classes;
};

}  // namespace MUI

// Held by the application's run: deletes every custom class when it ends,
// after the application object has been disposed.
class CustomClassesLifeTimeScope {
public:
    CustomClassesLifeTimeScope() = default;
    ~CustomClassesLifeTimeScope();
    CustomClassesLifeTimeScope(const CustomClassesLifeTimeScope&) = delete;
    CustomClassesLifeTimeScope& operator=(const CustomClassesLifeTimeScope&) = delete;
};
