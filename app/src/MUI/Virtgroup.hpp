#pragma once

#include "MUI/Group.hpp"

namespace MUI {

// A group larger than its view.
class Virtgroup : public Group {
public:
    static constexpr const char* className = MUIC_Virtgroup;

    using Group::Group;
};

}  // namespace MUI
