#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/ListWindowRoot.hpp"

namespace Components {

class IgnoreFilesWindow : public ListWindowRoot {
public:
    IgnoreFilesWindow() : ListWindowRoot("Ignore File (add to .gitignore)...", WindowIds::IgnoreFiles) {}
};

}  // namespace Components
