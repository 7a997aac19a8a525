/*
 * Answers a repeated name from remembered results after checking the file again, and otherwise
 * runs the lookup and remembers what it finds.
 */
#include "dos/shell/FoundPrograms.h"

#include <utility>

namespace standin::shell {

FoundPrograms::FoundPrograms(Lookup lookup, Check check) : lookup_(std::move(lookup)), check_(std::move(check)) {}

std::string FoundPrograms::find(const std::string& name, const std::string& path)
{
    {
        std::lock_guard lock(mutex_);
        if (path != path_) {
            found_.clear();
            path_ = path;
        } else if (const auto entry = found_.find(name); entry != found_.end()) {
            if (check_(entry->second)) {
                return entry->second;
            }
            found_.erase(entry);
        }
    }
    // Looked up unlocked: another command's start need not wait for it.
    std::string file = lookup_(name, path);
    if (!file.empty()) {
        std::lock_guard lock(mutex_);
        // Another thread may have switched to a different PATH during the unlocked lookup; storing
        // the file then would mix results of two PATHs.
        if (path == path_) {
            found_[name] = file;
        }
    }
    return file;
}

}  // namespace standin::shell
