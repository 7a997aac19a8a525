/*
 * Passes a fixed title and window id to ListWindowRoot, adding nothing else.
 */
#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/ListWindowRoot.hpp"

namespace Components {

class StashWindow : public ListWindowRoot {
public:
    StashWindow() : ListWindowRoot("Stash...", WindowIds::Stash) {}
};

}  // namespace Components
