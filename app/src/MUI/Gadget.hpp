#pragma once

#include "MUI/Area.hpp"

namespace MUI {

// A boopsi gadget; only a notification target.
class Gadget : public Area {
public:
    static constexpr const char* className = "Gadget.mui";

    using Area::Area;
};

}  // namespace MUI
