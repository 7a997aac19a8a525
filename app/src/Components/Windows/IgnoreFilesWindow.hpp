#pragma once

#include "Components/Windows/ListWindowRoot.hpp"

namespace Components {

// "Ignore File (add to .gitignore)...": appends a pattern matching exactly
// each listed path to the .gitignore of the repository the paths came from;
// the outcome is a line of the output log.
class IgnoreFilesWindow final : public ListWindowRoot {
public:
    IgnoreFilesWindow();

    void apply() override;
};

}  // namespace Components
