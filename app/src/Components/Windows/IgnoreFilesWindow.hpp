#pragma once

#include "Components/Windows/ListWindowRoot.hpp"

namespace Components {

// "Ignore File (add to .gitignore)...": appends the listed paths to the
// current repository's .gitignore; the outcome is a line of the output log.
class IgnoreFilesWindow : public ListWindowRoot {
public:
    IgnoreFilesWindow();

    void apply() override;
};

}  // namespace Components
