#pragma once

#include "MUI/Gadget.hpp"

namespace MUI {

// A proportional gadget; only a notification target.
class Prop : public Gadget {
public:
    static constexpr const char* className = "Prop.mui";

    using Gadget::Gadget;
};

}  // namespace MUI
