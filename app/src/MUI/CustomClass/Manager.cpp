/*
 * Keeps one process-wide registry from custom class names to the scopes that own the classes.
 * Object creation fills it through getOrCreate, and the end of a CustomClassesLifeTimeScope
 * empties it through clear.
 */
#include "MUI/CustomClass/Manager.hpp"

#include <iostream>

namespace MUI {

CustomClassManagerCore& CustomClassManagerCore::instance()
{
    static CustomClassManagerCore registry;
    return registry;
}

CustomClassScope* CustomClassManagerCore::getOrCreate(const std::string& customClassName,
                                                      const std::string& superClassName, ULONG instanceSize,
                                                      const void* dispatcher)
{
    // On a hit this call's superclass, size and dispatcher are ignored.
    auto found = classes.find(customClassName);
    if (found != classes.end()) {
        return found->second.get();
    }
    // The constructor throws when the class cannot be made, so a failed name stays unregistered
    // and a later call tries again.
    auto scope = std::make_unique<CustomClassScope>(superClassName, instanceSize, dispatcher);
    // Taken before the move; the map keeps ownership, and the pointer holds until clear().
    CustomClassScope* result = scope.get();
    classes.emplace(customClassName, std::move(scope));
    return result;
}

void CustomClassManagerCore::clear()
{
    for (auto& entry : classes) {
        entry.second.reset();
    }
    classes.clear();
}

CustomClassManagerCore::~CustomClassManagerCore()
{
    if (!classes.empty()) {
        std::cerr << "MUI::CustomClassManagerCore::~CustomClassManagerCore()"
                  << " map is not empty, use CustomClassesLifeTimeScope!" << std::endl;
        // At exit the classes' objects may still exist: delete no class.
        for (auto& entry : classes) {
            (void)entry.second.release();
        }
    }
}

}  // namespace MUI

CustomClassesLifeTimeScope::~CustomClassesLifeTimeScope()
{
    MUI::CustomClassManagerCore::instance().clear();
}
