#pragma once

#include "MUI/Pendisplay.hpp"

namespace MUI {

// Poppen.mui: a pen display that opens a pen editor.
class Poppen : public Pendisplay {
public:
    static constexpr const char* className = MUIC_Poppen;

    using Pendisplay::Pendisplay;
};

}  // namespace MUI
