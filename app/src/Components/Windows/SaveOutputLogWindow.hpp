#pragma once

#include "Components/WindowIds.hpp"
#include "Components/Windows/PlainWindow.hpp"

namespace Components {

class SaveOutputLogWindow : public PlainWindow {
public:
    SaveOutputLogWindow() : PlainWindow("Save/export output log to file...", WindowIds::SaveOutputLog) {}

    // It has no file requester yet.
    bool isPopaslActive() const { return false; }
};

}  // namespace Components
