#pragma once

#include "MUI/Area.hpp"

namespace MUI {

// A balance bar between group children.
class Balance : public Area {
public:
    static constexpr const char* className = MUIC_Balance;

    using Area::Area;
};

}  // namespace MUI
