#pragma once

#include "MUI/Numeric.hpp"

namespace MUI {

// Slider.mui: a numeric value with a knob.
class Slider : public Numeric {
public:
    static constexpr const char* className = MUIC_Slider;

    using Numeric::Numeric;

    bool getHoriz() const { return get<bool>(MUIA_Slider_Horiz); }
    Slider& setHoriz(bool value)
    {
        set(MUIA_Slider_Horiz, value);
        return *this;
    }
};

}  // namespace MUI
