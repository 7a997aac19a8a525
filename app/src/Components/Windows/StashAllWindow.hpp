/*
 * Gives PlainWindow a fixed title and window id and adds no behaviour itself.
 */
#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class StashAllWindow : public PlainWindow {
public:
    StashAllWindow() : PlainWindow("Stash All Files...", WindowIds::StashAll) {}
};

}  // namespace Components
